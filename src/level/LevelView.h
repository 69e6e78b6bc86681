#pragma once
// Where a camera stands in a level and where it looks, and where a level's
// view begins: at its first player start.

#include <cstdint>

#include "level/Level.h"

// Yaw about the level's up axis (z), 0 along +y and growing to the left;
// pitch up from the horizontal; degrees, as the things' orientations are.
struct TLevelCamera {
  TLevelVector Position;
  double Yaw = 0;
  double Pitch = 0;
};

// Whether the thing is a player start: its template is walkplayer, or
// stands on it.
bool IsPlayerStart(const TLevel& level, std::int32_t thing);

// The view from the first player start, facing its way; without one, from
// the first sector's centre along +y; the origin in a level of no sectors.
TLevelCamera StartView(const TLevel& level);

// The view from `from` looking straight at `at`.
TLevelCamera ViewFrom(const TLevelVector& from, const TLevelVector& at);
