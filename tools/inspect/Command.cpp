#include "Command.h"

#include "Json.h"
#include "platform/Errors.h"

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
