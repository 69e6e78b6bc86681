#include "level/LevelFlight.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr double kPi = 3.14159265358979323846;
// The sectors remembered as seen lately, passed over while others are near.
constexpr std::size_t kRecent = 8;
// How much of each side a corner's curve may take, and how near it may come
// to the walls (as a share of the room there is).
constexpr double kCornerShare = 0.4;
constexpr double kClearanceShare = 0.8;
// Points a rounded corner is drawn with.
constexpr int kCornerSteps = 8;
// How fast the view turns towards where the way goes: a share of the
// difference a second.
constexpr double kTurnRate = 1.5;

TLevelVector Add(const TLevelVector& a, const TLevelVector& b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
TLevelVector Sub(const TLevelVector& a, const TLevelVector& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
TLevelVector Scale(const TLevelVector& a, double s) { return {a.X * s, a.Y * s, a.Z * s}; }
double Dot(const TLevelVector& a, const TLevelVector& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
double Length(const TLevelVector& a) { return std::sqrt(Dot(a, a)); }
TLevelVector Cross(const TLevelVector& a, const TLevelVector& b) {
  return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}
TLevelVector Along(const TLevelVector& from, const TLevelVector& to, double distance) {
  const TLevelVector d = Sub(to, from);
  const double length = Length(d);
  return length > 0 ? Add(from, Scale(d, distance / length)) : from;
}

const TLevelVector& CornerVertex(const TLevel& level, const TLevelSurface& surface, std::int32_t k) {
  const TLevelCorner& corner = level.Corners[static_cast<std::size_t>(surface.FirstCorner + k)];
  return level.Vertices[static_cast<std::size_t>(corner.Vertex)];
}

TLevelVector SurfaceCentre(const TLevel& level, const TLevelSurface& surface) {
  TLevelVector sum;
  for (std::int32_t k = 0; k < surface.CornerCount; ++k) sum = Add(sum, CornerVertex(level, surface, k));
  return surface.CornerCount > 0 ? Scale(sum, 1.0 / surface.CornerCount) : sum;
}

// The unit normal of a surface from its corners (the stored one may be off
// or unnormalised), turned to agree with the stored one.
TLevelVector SurfaceNormal(const TLevel& level, const TLevelSurface& surface) {
  TLevelVector n;
  for (std::int32_t k = 0; k < surface.CornerCount; ++k) {
    const TLevelVector& a = CornerVertex(level, surface, k);
    const TLevelVector& b = CornerVertex(level, surface, (k + 1) % surface.CornerCount);
    n = Add(n, Cross(a, b));
  }
  if (Dot(n, surface.Normal) < 0) n = Scale(n, -1);
  const double length = Length(n);
  return length > 0 ? Scale(n, 1 / length) : surface.Normal;
}

// How far the point is from the nearest plane of the sector's surfaces,
// leaving out those it lies on (an adjoin it passes through).
double RoomInSector(const TLevel& level, std::int32_t sector, const TLevelVector& point) {
  double room = std::numeric_limits<double>::max();
  const TLevelSector& s = level.Sectors[static_cast<std::size_t>(sector)];
  for (std::int32_t i = 0; i < s.SurfaceCount; ++i) {
    const TLevelSurface& surface = level.Surfaces[static_cast<std::size_t>(s.FirstSurface + i)];
    if (surface.CornerCount < 3) continue;
    const double distance = std::fabs(Dot(Sub(point, CornerVertex(level, surface, 0)), SurfaceNormal(level, surface)));
    if (distance > 1e-6) room = std::min(room, distance);
  }
  return room;
}

// How far a point of a surface's plane is from the nearest of its edges.
double RoomInSurface(const TLevel& level, const TLevelSurface& surface, const TLevelVector& point) {
  double room = std::numeric_limits<double>::max();
  for (std::int32_t k = 0; k < surface.CornerCount; ++k) {
    const TLevelVector& a = CornerVertex(level, surface, k);
    const TLevelVector& b = CornerVertex(level, surface, (k + 1) % surface.CornerCount);
    const TLevelVector edge = Sub(b, a);
    const double length = Length(edge);
    if (length <= 0) continue;
    room = std::min(room, Length(Cross(Sub(point, a), edge)) / length);
  }
  return room;
}

// Degrees turned from `from` to `to` the short way round.
double AngleBetween(double from, double to) { return std::remainder(to - from, 360.0); }

}  // namespace

namespace {

// The sector of the first player start; the first sector without one.
std::int32_t StartSector(const TLevel& level) {
  for (std::size_t t = 0; t < level.Things.size(); ++t) {
    if (IsPlayerStart(level, static_cast<std::int32_t>(t))) return level.Things[t].Sector;
  }
  return level.Sectors.empty() ? -1 : 0;
}

}  // namespace

TLevelFlight::TLevelFlight(const TLevel& level, TChooser choose)
    : TLevelFlight(level, std::move(choose), StartView(level), StartSector(level), 0) {}

TLevelFlight::TLevelFlight(const TLevel& level, TChooser choose, const TLevelCamera& start, std::int32_t sector,
                           double holdSeconds)
    : level_(level), choose_(std::move(choose)), hold_(std::max(0.0, holdSeconds)) {
  FindWays();
  camera_ = start;
  sector_ = level.Sectors.empty() ? -1 : sector;
  planned_ = camera_.Position;
  plannedSector_ = sector_;
  steps_.push_back({camera_.Position, sector_});
  Advance(0);
}

void TLevelFlight::FindWays() {
  ways_.assign(level_.Sectors.size(), {});
  std::vector<std::int32_t> sectorOf(level_.Surfaces.size(), -1);
  for (std::size_t s = 0; s < level_.Sectors.size(); ++s) {
    const TLevelSector& sector = level_.Sectors[s];
    for (std::int32_t i = 0; i < sector.SurfaceCount; ++i) sectorOf[static_cast<std::size_t>(sector.FirstSurface + i)] = static_cast<std::int32_t>(s);
  }
  std::vector<std::int32_t> surfaceOf(level_.Adjoins.size(), -1);
  for (std::size_t s = 0; s < level_.Surfaces.size(); ++s) {
    const std::int32_t adjoin = level_.Surfaces[s].Adjoin;
    if (adjoin >= 0 && surfaceOf[static_cast<std::size_t>(adjoin)] < 0) surfaceOf[static_cast<std::size_t>(adjoin)] = static_cast<std::int32_t>(s);
  }
  for (std::size_t s = 0; s < level_.Surfaces.size(); ++s) {
    const TLevelSurface& surface = level_.Surfaces[s];
    if (surface.Adjoin < 0 || surface.CornerCount < 3 || sectorOf[s] < 0) continue;
    const TLevelAdjoin& adjoin = level_.Adjoins[static_cast<std::size_t>(surface.Adjoin)];
    if ((adjoin.Flags & kAdjoinAllowsMovement) == 0) continue;
    if (adjoin.Mirror < 0 || static_cast<std::size_t>(adjoin.Mirror) >= surfaceOf.size()) continue;
    const std::int32_t mirror = surfaceOf[static_cast<std::size_t>(adjoin.Mirror)];
    const std::int32_t next = mirror >= 0 ? sectorOf[static_cast<std::size_t>(mirror)] : -1;
    if (next < 0 || next == sectorOf[s]) continue;
    ways_[static_cast<std::size_t>(sectorOf[s])].push_back({static_cast<std::int32_t>(s), next});
  }
}

void TLevelFlight::AddCorner(const TLevelVector& from, const TLevelVector& corner, const TLevelVector& to, double cut,
                             std::int32_t before, std::int32_t after, const TLevelVector& portalNormal, bool portal) {
  const TLevelVector in = Along(corner, from, cut), out = Along(corner, to, cut);
  const auto sideOf = [&](const TLevelVector& p) { return !portal || Dot(Sub(p, corner), portalNormal) >= 0 ? before : after; };
  steps_.push_back({in, before});
  for (int i = 1; i <= kCornerSteps; ++i) {
    const double t = static_cast<double>(i) / kCornerSteps;
    // A quadratic curve from `in` to `out` bent towards the corner.
    const TLevelVector p = Add(Add(Scale(in, (1 - t) * (1 - t)), Scale(corner, 2 * t * (1 - t))), Scale(out, t * t));
    const TStep& last = steps_.back();
    const std::int32_t side = sideOf(p);
    if (portal && side != last.Sector) {
      // Where the curve passes the adjoin: in both sectors, so that every
      // piece of the way lies wholly in one.
      const double a = Dot(Sub(last.Point, corner), portalNormal), b = Dot(Sub(p, corner), portalNormal);
      const double share = a != b ? a / (a - b) : 0;
      steps_.back().Sector = before;
      steps_.push_back({Add(last.Point, Scale(Sub(p, last.Point), share)), after});
    }
    steps_.push_back({p, side});
  }
}

void TLevelFlight::PlanAhead() {
  if (plannedSector_ < 0) return;
  const std::vector<TWay>& ways = ways_[static_cast<std::size_t>(plannedSector_)];
  if (ways.empty()) return;
  std::vector<const TWay*> fresh;
  for (const TWay& way : ways) {
    if (std::find(recent_.begin(), recent_.end(), way.Next) == recent_.end()) fresh.push_back(&way);
  }
  std::vector<const TWay*> all;
  for (const TWay& way : ways) all.push_back(&way);
  const std::vector<const TWay*>& offer = fresh.empty() ? all : fresh;  // a dead end: back the way it came
  const TWay& way = *offer[std::min(choose_(offer.size()), offer.size() - 1)];

  const TLevelSurface& surface = level_.Surfaces[static_cast<std::size_t>(way.Surface)];
  const TLevelVector door = SurfaceCentre(level_, surface);
  const TLevelVector normal = SurfaceNormal(level_, surface);
  const TLevelVector centre = level_.Sectors[static_cast<std::size_t>(way.Next)].Center;
  // The last corner (where the camera started, or the last centre) now has
  // both its sides.
  const TStep last = steps_.back();
  steps_.pop_back();
  const double startRoom = RoomInSector(level_, plannedSector_, planned_);
  const TLevelVector before = steps_.empty() ? planned_ : steps_.back().Point;
  const double cutHere = std::min({kCornerShare * Length(Sub(planned_, before)), kCornerShare * Length(Sub(door, planned_)),
                                   kClearanceShare * startRoom});
  if (cutHere > 1e-6 && !steps_.empty()) {
    AddCorner(before, planned_, door, cutHere, plannedSector_, plannedSector_, {}, false);
  } else {
    steps_.push_back(last);
  }
  // Through the adjoin, rounded no wider than there is room on its surface
  // and in both sectors.
  const double doorRoom = std::min({RoomInSurface(level_, surface, door), RoomInSector(level_, plannedSector_, door),
                                    RoomInSector(level_, way.Next, door)});
  const double cutDoor = std::min({kCornerShare * Length(Sub(door, planned_)), kCornerShare * Length(Sub(centre, door)),
                                   kClearanceShare * doorRoom});
  if (cutDoor > 1e-6) {
    AddCorner(planned_, door, centre, cutDoor, plannedSector_, way.Next, normal, true);
  } else {
    steps_.back().Sector = plannedSector_;
    steps_.push_back({door, way.Next});
  }
  steps_.push_back({centre, way.Next});

  recent_.push_back(way.Next);
  if (recent_.size() > kRecent) recent_.pop_front();
  planned_ = centre;
  plannedSector_ = way.Next;
}

TLevelVector TLevelFlight::PointAhead(double distance) const {
  double left = distance + along_;
  for (std::size_t i = 0; i + 1 < steps_.size(); ++i) {
    const double length = Length(Sub(steps_[i + 1].Point, steps_[i].Point));
    if (left <= length) return Along(steps_[i].Point, steps_[i + 1].Point, left);
    left -= length;
  }
  return steps_.back().Point;
}

void TLevelFlight::Advance(double seconds) {
  if (hold_ > 0 && seconds > 0) {
    const double held = std::min(hold_, seconds);
    hold_ -= held;
    seconds -= held;
    if (seconds <= 0) return;
  }
  // Enough way ahead to move and to look along.
  const auto ahead = [this] {
    double total = -along_;
    for (std::size_t i = 0; i + 1 < steps_.size(); ++i) total += Length(Sub(steps_[i + 1].Point, steps_[i].Point));
    return total;
  };
  const double distance = std::max(0.0, seconds) * kSpeed;
  for (int tries = 0; tries < 64 && ahead() < distance + 2 * kLookAhead; ++tries) {
    const std::size_t before = steps_.size();
    PlanAhead();
    if (steps_.size() == before) break;  // nowhere to go: the camera stays and looks round
  }
  along_ += distance;
  while (steps_.size() > 1) {
    const double length = Length(Sub(steps_[1].Point, steps_[0].Point));
    if (along_ < length) break;
    along_ -= length;
    steps_.pop_front();
  }
  if (steps_.size() == 1) along_ = 0;
  camera_.Position = steps_.size() > 1 ? Along(steps_[0].Point, steps_[1].Point, along_) : steps_[0].Point;
  sector_ = steps_[0].Sector;
  Turn(seconds);
}

void TLevelFlight::Turn(double seconds) {
  const TLevelVector look = Sub(PointAhead(kLookAhead), camera_.Position);
  const double flat = std::hypot(look.X, look.Y);
  if (Length(look) < 1e-6) {
    camera_.Yaw += 10 * seconds;  // a level with nowhere to go: a slow look round
    return;
  }
  const double yaw = std::atan2(-look.X, look.Y) * 180 / kPi;
  const double pitch = std::atan2(look.Z, flat) * 180 / kPi * 0.5;  // half the climb: a calmer view
  const double share = 1 - std::exp(-kTurnRate * std::max(0.0, seconds));
  camera_.Yaw += AngleBetween(camera_.Yaw, yaw) * share;
  camera_.Pitch += (pitch - camera_.Pitch) * share;
}
