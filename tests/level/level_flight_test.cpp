#include "level/LevelFlight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/TempDir.h"
#include "level/Level.h"
#include "writers/LevelTextWriter.h"

namespace {

// A maze of rooms, one unit cubes in a grid, each a sector of six surfaces
// facing in; the walls between rooms that a random spanning tree joins are
// adjoins (with `flags`), the others solid. A tree has dead ends and one way
// between any two rooms.
struct Maze {
  int Width = 0, Depth = 0;
  std::set<std::pair<int, int>> Joined;  // pairs of rooms, lower index first
};

Maze MakeMaze(int width, int depth, unsigned seed) {
  Maze maze{width, depth, {}};
  std::mt19937 random(seed);
  std::vector<bool> seen(static_cast<std::size_t>(width * depth), false);
  std::vector<int> stack = {0};
  seen[0] = true;
  while (!stack.empty()) {
    const int room = stack.back(), x = room % width, y = room / width;
    std::vector<int> next;
    if (x > 0 && !seen[static_cast<std::size_t>(room - 1)]) next.push_back(room - 1);
    if (x + 1 < width && !seen[static_cast<std::size_t>(room + 1)]) next.push_back(room + 1);
    if (y > 0 && !seen[static_cast<std::size_t>(room - width)]) next.push_back(room - width);
    if (y + 1 < depth && !seen[static_cast<std::size_t>(room + width)]) next.push_back(room + width);
    if (next.empty()) {
      stack.pop_back();
      continue;
    }
    const int chosen = next[random() % next.size()];
    seen[static_cast<std::size_t>(chosen)] = true;
    maze.Joined.insert({std::min(room, chosen), std::max(room, chosen)});
    stack.push_back(chosen);
  }
  return maze;
}

std::string Join(const std::vector<double>& values) {
  std::ostringstream out;
  for (std::size_t i = 0; i < values.size(); ++i) out << (i ? " " : "") << values[i];
  return out.str();
}

JklLevel MazeLevel(const Maze& maze, const char* adjoinFlags) {
  JklLevel level;
  level.Materials = {"wall.mat 1 1"};
  level.Colormaps = {"dflt.cmp"};
  level.TextureVertices = {"0 0"};
  level.Templates = {"walkplayer none type=player"};
  const int w = maze.Width, d = maze.Depth;
  const auto vertex = [&](int x, int y, int z) { return (z * (d + 1) + y) * (w + 1) + x; };
  for (int z = 0; z <= 1; ++z) {
    for (int y = 0; y <= d; ++y) {
      for (int x = 0; x <= w; ++x) level.Vertices.push_back(Join({double(x), double(y), double(z)}));
    }
  }
  // The adjoin of each joined wall, seen from each side.
  std::vector<std::pair<int, int>> adjoinOf;  // (room, neighbour) in adjoin order
  for (const auto& [a, b] : maze.Joined) {
    adjoinOf.push_back({a, b});
    adjoinOf.push_back({b, a});
  }
  for (std::size_t i = 0; i < adjoinOf.size(); ++i) {
    level.Adjoins.push_back(std::string(adjoinFlags) + " " + std::to_string(i ^ 1) + " 0.0");
  }
  const auto adjoin = [&](int room, int neighbour) {
    for (std::size_t i = 0; i < adjoinOf.size(); ++i) {
      if (adjoinOf[i] == std::make_pair(room, neighbour)) return static_cast<int>(i);
    }
    return -1;
  };
  for (int room = 0; room < w * d; ++room) {
    const int x = room % w, y = room / w;
    JklSector sector;
    sector.FirstSurface = static_cast<int>(level.Surfaces.size());
    sector.SurfaceCount = 6;
    for (int z = 0; z <= 1; ++z) {
      for (int dy = 0; dy <= 1; ++dy) {
        for (int dx = 0; dx <= 1; ++dx) sector.Vertices.push_back(vertex(x + dx, y + dy, z));
      }
    }
    sector.Extra = {"CENTER " + Join({x + 0.5, y + 0.5, 0.5}),
                    "BOUNDBOX " + Join({double(x), double(y), 0, x + 1.0, y + 1.0, 1})};
    level.Sectors.push_back(sector);
    // Floor, ceiling, and the walls towards -y, +x, +y, -x: corners and the
    // normal into the room, and the room beyond.
    const struct {
      int corners[4];
      const char* normal;
      int beyond;
    } faces[6] = {
        {{vertex(x, y, 0), vertex(x + 1, y, 0), vertex(x + 1, y + 1, 0), vertex(x, y + 1, 0)}, "0 0 1", -1},
        {{vertex(x, y, 1), vertex(x, y + 1, 1), vertex(x + 1, y + 1, 1), vertex(x + 1, y, 1)}, "0 0 -1", -1},
        {{vertex(x, y, 0), vertex(x, y, 1), vertex(x + 1, y, 1), vertex(x + 1, y, 0)}, "0 1 0", y > 0 ? room - w : -1},
        {{vertex(x + 1, y, 0), vertex(x + 1, y, 1), vertex(x + 1, y + 1, 1), vertex(x + 1, y + 1, 0)}, "-1 0 0",
         x + 1 < w ? room + 1 : -1},
        {{vertex(x + 1, y + 1, 0), vertex(x + 1, y + 1, 1), vertex(x, y + 1, 1), vertex(x, y + 1, 0)}, "0 -1 0",
         y + 1 < d ? room + w : -1},
        {{vertex(x, y + 1, 0), vertex(x, y + 1, 1), vertex(x, y, 1), vertex(x, y, 0)}, "1 0 0", x > 0 ? room - 1 : -1},
    };
    for (const auto& face : faces) {
      const int through = face.beyond >= 0 ? adjoin(room, face.beyond) : -1;
      std::string line = std::string(through >= 0 ? "-1" : "0") + " 0x4 0x0 4 3 1 " + std::to_string(through) + " 0 4";
      for (const int corner : face.corners) line += " " + std::to_string(corner) + ",0";
      line += " 1 1 1 1";
      level.Surfaces.push_back(line);
      level.Normals.push_back(face.normal);
    }
  }
  level.Things = {"walkplayer start 0.5 0.5 0.5 0 0 0 0"};
  return level;
}

std::unique_ptr<TLevel> Read(const TempDir& dir, const JklLevel& text) {
  return ReadLevelFile(dir.Write("maze.jkl", BuildJkl(text)), TResourcePaths{});
}

// Which room a point is in: the one whose cube holds it (on a wall: either).
bool InRoom(const Maze& maze, std::int32_t room, const TLevelVector& p) {
  const double x = room % maze.Width, y = room / maze.Width, e = 1e-9;
  return p.X >= x - e && p.X <= x + 1 + e && p.Y >= y - e && p.Y <= y + 1 + e && p.Z >= -e && p.Z <= 1 + e;
}

TEST(LevelFlightTest, FliesTheMazeThroughItsAdjoinsOnlyAndNeverLeavesTheRoomItIsIn) {
  const TempDir dir;
  for (const unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    const Maze maze = MakeMaze(6, 5, seed);
    const std::unique_ptr<TLevel> level = Read(dir, MazeLevel(maze, "0x7"));
    std::mt19937 random(seed);
    TLevelFlight flight(*level, [&](std::size_t count) { return random() % count; });
    EXPECT_EQ(flight.Sector(), 0);
    std::set<std::int32_t> visited;
    std::int32_t previous = flight.Sector();
    // Ten minutes in 100 ms ticks.
    for (int tick = 0; tick < 6000; ++tick) {
      flight.Advance(0.1);
      const std::int32_t room = flight.Sector();
      const TLevelVector& p = flight.Camera().Position;
      ASSERT_TRUE(InRoom(maze, room, p)) << "tick " << tick << ": room " << room << " at " << p.X << " " << p.Y << " " << p.Z;
      if (room != previous) {
        ASSERT_TRUE(maze.Joined.count({std::min(room, previous), std::max(room, previous)}))
            << "tick " << tick << ": from room " << previous << " to " << room << " through a wall";
      }
      // Clear of the solid walls, floor and ceiling: never nearer than a
      // tenth of the room (an adjoin it passes through is no wall).
      const double x = p.X - room % maze.Width, y = p.Y - room / maze.Width;
      const auto open = [&](int other) { return maze.Joined.count({std::min(room, other), std::max(room, other)}) > 0; };
      double clearance = std::min(p.Z, 1 - p.Z);
      if (!open(room - 1)) clearance = std::min(clearance, x);
      if (!open(room + 1)) clearance = std::min(clearance, 1 - x);
      if (!open(room - maze.Width)) clearance = std::min(clearance, y);
      if (!open(room + maze.Width)) clearance = std::min(clearance, 1 - y);
      EXPECT_GT(clearance, 0.09) << "tick " << tick;
      previous = room;
      visited.insert(room);
    }
    EXPECT_GE(visited.size(), 20u);  // of 30: it goes on past dead ends
  }
}

TEST(LevelFlightTest, MovesAtItsSpeedWhateverTheStepsAndLooksWhereItGoes) {
  const TempDir dir;
  const Maze maze = MakeMaze(4, 1, 1);  // a corridor of four rooms
  const std::unique_ptr<TLevel> level = Read(dir, MazeLevel(maze, "0x7"));
  TLevelFlight ticks(*level, [](std::size_t) { return 0; });
  TLevelFlight frames(*level, [](std::size_t) { return 0; });
  for (int tick = 0; tick < 20; ++tick) {
    ticks.Advance(0.1);
    for (int frame = 0; frame < 6; ++frame) frames.Advance(0.1 / 6);
  }
  EXPECT_NEAR(ticks.Camera().Position.X, frames.Camera().Position.X, 1e-9);
  EXPECT_GT(ticks.Camera().Position.X, 0.9);  // along the corridor (+x) from the first room's centre
  EXPECT_NEAR(ticks.Camera().Yaw, -90, 15);   // facing +x
}

// A flight from another start (where a character is watched): it looks from
// there at the point it was given, holds still for its seconds, then sets out
// at its speed; the view turns from the point to the way.
TEST(LevelFlightTest, FromAnotherStartHoldsStillForItsSecondsThenGoesOn) {
  const TempDir dir;
  const Maze maze = MakeMaze(4, 1, 1);
  const std::unique_ptr<TLevel> level = Read(dir, MazeLevel(maze, "0x7"));
  const TLevelVector middle{1.5, 0.5, 0.5};
  const TLevelCamera watching = ViewFrom(middle, {1.2, 0.5, 0.1});
  EXPECT_NEAR(watching.Yaw, 90, 1e-9);  // towards -x
  EXPECT_NEAR(watching.Pitch, -53.130102, 1e-6);
  TLevelFlight flight(*level, [](std::size_t) { return 0; }, watching, 1, 3);
  for (int tick = 0; tick < 29; ++tick) flight.Advance(0.1);
  EXPECT_EQ(flight.Sector(), 1);
  EXPECT_NEAR(flight.Camera().Position.X, middle.X, 1e-12);
  EXPECT_NEAR(flight.Camera().Position.Y, middle.Y, 1e-12);
  EXPECT_EQ(flight.Camera().Yaw, watching.Yaw);
  EXPECT_EQ(flight.Camera().Pitch, watching.Pitch);
  flight.Advance(0.15);  // the last tenth of the hold, and 0.05 s of flight
  const TLevelVector& p = flight.Camera().Position;
  EXPECT_NEAR(std::hypot(p.X - middle.X, p.Y - middle.Y, p.Z - middle.Z), 0.05 * TLevelFlight::kSpeed, 1e-6);
  EXPECT_NE(flight.Camera().Yaw, watching.Yaw);
}

TEST(LevelFlightTest, StaysWhereThereIsNoWayOnAndPassesNoAdjoinAPlayerCannot) {
  const TempDir dir;
  const Maze maze = MakeMaze(3, 3, 1);
  for (const char* flags : {"0x1", "0x0"}) {  // seen through, or not even that; never passed
    SCOPED_TRACE(flags);
    const std::unique_ptr<TLevel> level = Read(dir, MazeLevel(maze, flags));
    TLevelFlight flight(*level, [](std::size_t) { return 0; });
    for (int tick = 0; tick < 600; ++tick) flight.Advance(0.1);
    EXPECT_EQ(flight.Sector(), 0);
    EXPECT_NEAR(flight.Camera().Position.X, 0.5, 1e-9);
    EXPECT_NEAR(flight.Camera().Position.Y, 0.5, 1e-9);
  }
}

// The demo's level, as the build packs it: ten minutes of flight stay inside
// the bounds of the room the camera is in, pass from room to room only
// where an adjoin joins them, and see every room.
TEST(LevelFlightTest, FliesTheDemoLevelInsideItsRooms) {
  const std::unique_ptr<TLevel> level =
      ReadLevelFile(std::string(DEMO_FOLDER) + "/Episode/morvane_demo.gob>jkl\\morvane.jkl", TResourcePaths{});
  std::mt19937 random(7);
  TLevelFlight flight(*level, [&](std::size_t count) { return random() % count; });
  // The rooms each room's adjoins lead to.
  std::set<std::pair<std::int32_t, std::int32_t>> joined;
  for (std::size_t s = 0; s < level->Sectors.size(); ++s) {
    const TLevelSector& sector = level->Sectors[s];
    for (std::int32_t i = 0; i < sector.SurfaceCount; ++i) {
      const TLevelSurface& surface = level->Surfaces[static_cast<std::size_t>(sector.FirstSurface + i)];
      if (surface.Adjoin < 0) continue;
      const std::int32_t mirror = level->Adjoins[static_cast<std::size_t>(surface.Adjoin)].Mirror;
      for (std::size_t t = 0; t < level->Sectors.size(); ++t) {
        const TLevelSector& other = level->Sectors[t];
        for (std::int32_t j = 0; j < other.SurfaceCount; ++j) {
          if (level->Surfaces[static_cast<std::size_t>(other.FirstSurface + j)].Adjoin == mirror) {
            joined.insert({static_cast<std::int32_t>(s), static_cast<std::int32_t>(t)});
          }
        }
      }
    }
  }
  std::set<std::int32_t> visited;
  std::int32_t previous = flight.Sector();
  for (int tick = 0; tick < 6000; ++tick) {
    flight.Advance(0.1);
    const std::int32_t room = flight.Sector();
    ASSERT_GE(room, 0);
    const TLevelSector& sector = level->Sectors[static_cast<std::size_t>(room)];
    const TLevelVector& p = flight.Camera().Position;
    const double e = 1e-6;
    ASSERT_TRUE(p.X >= sector.BoundMin.X - e && p.X <= sector.BoundMax.X + e && p.Y >= sector.BoundMin.Y - e &&
                p.Y <= sector.BoundMax.Y + e && p.Z >= sector.BoundMin.Z - e && p.Z <= sector.BoundMax.Z + e)
        << "tick " << tick << ": outside room " << room << " at " << p.X << " " << p.Y << " " << p.Z;
    if (room != previous) {
      ASSERT_TRUE(joined.count({previous, room})) << "tick " << tick << ": " << previous << " to " << room;
    }
    previous = room;
    visited.insert(room);
  }
  EXPECT_EQ(visited.size(), level->Sectors.size());
}

}  // namespace
