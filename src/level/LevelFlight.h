#pragma once
// The camera's flight through a level. It starts at the first player start
// and goes from sector to sector only through the adjoins a player may pass
// (the adjoin's "movement" flag), so it never goes through a wall: a
// sector is convex, so the straight way from a point inside it to the
// middle of one of its adjoins stays inside it, and from there to the next
// sector's centre stays inside that one. The corners of that way are
// rounded, no wider than keeps the curve inside the two sectors beside
// them. It prefers sectors it has not seen lately, and at a dead end it
// turns back. The camera looks ahead along its way and turns gently.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "level/Level.h"
#include "level/LevelView.h"

// The adjoin flag that lets a player through.
inline constexpr std::uint32_t kAdjoinAllowsMovement = 0x2;

class TLevelFlight {
 public:
  // Picks one of `count` ways (0 .. count - 1).
  using TChooser = std::function<std::size_t(std::size_t count)>;

  // Level units a second, and how far ahead the camera looks.
  static constexpr double kSpeed = 0.5;
  static constexpr double kLookAhead = 0.8;

  // The level must outlive the flight.
  TLevelFlight(const TLevel& level, TChooser choose);
  // A flight from another start: `start` in `sector` (a point of it), held
  // still for `holdSeconds` before it sets out.
  TLevelFlight(const TLevel& level, TChooser choose, const TLevelCamera& start, std::int32_t sector,
               double holdSeconds);

  // Moves the camera on by `seconds` of flight.
  void Advance(double seconds);

  const TLevelCamera& Camera() const { return camera_; }
  // The sector the camera is in; -1 in a level of no sectors.
  std::int32_t Sector() const { return sector_; }

 private:
  struct TStep {
    TLevelVector Point;
    std::int32_t Sector;  // the sector the point is in
  };
  struct TWay {
    std::int32_t Surface;  // the adjoin's surface, in the sector left
    std::int32_t Next;     // the sector entered
  };

  void FindWays();
  // Appends the next stretch of the way (through an adjoin into the next
  // sector, to its centre) to the steps ahead.
  void PlanAhead();
  void AddCorner(const TLevelVector& from, const TLevelVector& corner, const TLevelVector& to, double cut,
                 std::int32_t before, std::int32_t after, const TLevelVector& portalNormal, bool portal);
  TLevelVector PointAhead(double distance) const;
  void Turn(double seconds);

  const TLevel& level_;
  TChooser choose_;
  std::vector<std::vector<TWay>> ways_;  // by sector
  std::deque<std::int32_t> recent_;      // the sectors entered lately
  std::deque<TStep> steps_;              // the points ahead, the first where the camera is
  TLevelVector planned_;                 // the last point planned (a sector's centre)
  std::int32_t plannedSector_ = -1;
  double along_ = 0;                     // how far past steps_[0] towards steps_[1]
  double hold_ = 0;                      // the seconds the camera stays still yet
  TLevelCamera camera_;
  std::int32_t sector_ = -1;
};
