#include "Command.h"

#include <charconv>
#include <cmath>

#include "Json.h"
#include "core/Errors.h"

void TCommandContext::RequireOperands(std::size_t count) const {
  if (Operands.size() != count) {
    throw TUsageError("expected " + std::to_string(count) + " operand(s), got " + std::to_string(Operands.size()));
  }
}

void TCommandContext::Write(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), Out) != bytes.size()) {
    throw Exception("Cannot write to the standard output");
  }
}

void TCommandContext::WriteJson(const JsonWriter& json) { Write(json.Text()); }

std::optional<std::int32_t> WholeInt(std::string_view text) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::optional<double> WholeDouble(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}
