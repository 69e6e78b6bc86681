/*
 * Derives camera placements: StartView takes the first thing, in index order, that IsPlayerStart
 * accepts by climbing its template chain, while ViewFrom works out both angles from two points
 * alone.
 */
#include "level/LevelView.h"

#include <cmath>

#include "core/Ascii.h"

namespace {

constexpr const char* kPlayerStart = "WALKPLAYER";
constexpr double kDegreesPerRadian = 180 / 3.14159265358979323846;

}  // namespace

bool IsPlayerStart(const TLevel& level, std::int32_t thing) {
  // The reader refuses cyclic bases; the count bounds the walk all the same.
  std::int32_t at = level.Things[static_cast<std::size_t>(thing)].Template;
  // A negative index, the thing's own or a base's, ends the chain without a match.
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

TLevelCamera ViewFrom(const TLevelVector& from, const TLevelVector& at) {
  const double dx = at.X - from.X, dy = at.Y - from.Y, dz = at.Z - from.Z;
  TLevelCamera camera;
  camera.Position = from;
  // Negating dx makes yaw grow to the left: a target along -x gives atan2(1, 0), 90 degrees.
  camera.Yaw = std::atan2(-dx, dy) * kDegreesPerRadian;
  // The hypot is never negative, so pitch stays within -90 to 90.
  camera.Pitch = std::atan2(dz, std::hypot(dx, dy)) * kDegreesPerRadian;
  return camera;
}
