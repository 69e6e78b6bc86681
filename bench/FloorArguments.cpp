#include "FloorArguments.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool ParseCount(const std::string& text, std::int32_t most, std::int32_t& value) {
  std::int32_t parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (error != std::errc() || end != text.data() + text.size() || parsed < 1 || parsed > most) return false;
  value = parsed;
  return true;
}

}  // namespace

std::chrono::microseconds TFloorArguments::TickInterval() const {
  return std::chrono::microseconds(std::llround(1e6 / TicksPerSecond()));
}

double TFloorArguments::TicksPerSecond() const { return Rate > 0 ? Rate : 10; }

std::optional<TFloorArguments> ParseFloorArguments(const std::vector<std::string>& arguments) {
  TFloorArguments result;
  bool framesGiven = false, rateGiven = false;
  for (std::size_t i = 0; i < arguments.size(); i += 2) {
    if (i + 1 >= arguments.size()) return std::nullopt;
    const std::string& name = arguments[i];
    const std::string& value = arguments[i + 1];
    if (name == "--frames" && !framesGiven) {
      framesGiven = true;
      if (!ParseCount(value, std::numeric_limits<std::int32_t>::max(), result.Frames)) return std::nullopt;
    } else if (name == "--rate" && !rateGiven) {
      rateGiven = true;
      if (!ParseCount(value, 1000, result.Rate)) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  return result;
}
