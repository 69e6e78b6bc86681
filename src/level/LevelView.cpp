#include "level/LevelView.h"

#include "core/Ascii.h"

namespace {

constexpr const char* kPlayerStart = "WALKPLAYER";

}  // namespace

bool IsPlayerStart(const TLevel& level, std::int32_t thing) {
  // The reader refuses cyclic bases; the count bounds the walk all the same.
  std::int32_t at = level.Things[static_cast<std::size_t>(thing)].Template;
  for (std::size_t steps = 0; at >= 0 && steps <= level.Templates.size(); ++steps) {
    const TLevelTemplate& entry = level.Templates[static_cast<std::size_t>(at)];
    if (UpperCaseASCII(entry.Name) == kPlayerStart) return true;
    at = entry.Base;
  }
  return false;
}

TLevelCamera StartView(const TLevel& level) {
  TLevelCamera camera;
  for (std::size_t t = 0; t < level.Things.size(); ++t) {
    if (!IsPlayerStart(level, static_cast<std::int32_t>(t))) continue;
    const TLevelThing& start = level.Things[t];
    camera.Position = start.Position;
    camera.Yaw = start.Yaw;
    camera.Pitch = start.Pitch;
    return camera;
  }
  if (!level.Sectors.empty()) camera.Position = level.Sectors.front().Center;
  return camera;
}
