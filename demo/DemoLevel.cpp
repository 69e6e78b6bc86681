#include "DemoLevel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>

#include "DemoTextures.h"
#include "writers/CmpWriter.h"

namespace {

using Point = std::array<double, 3>;

// Indices into DemoMaterials().
enum Material { kBricks = 0, kStripes = 1, kCheckers = 2, kTiles = 3, kSky = 4 };

struct Room {
  Point Low, High;
  int Wall, Floor, Ceiling;
  double Light;       // the strength of its lamp: the brightest a corner gets
  double ExtraLight;  // the sector's extra light: the least any of its surfaces gets
  bool OpenToSky;     // its ceiling is sky
};

const std::vector<Room>& Rooms() {
  static const std::vector<Room> rooms = {
      {{-2, 0, 0}, {2, 4, 2.5}, kBricks, kCheckers, kTiles, 0.85, 0.0, false},       // 0 the hall, the start
      {{-0.75, 4, 0}, {0.75, 8, 1.5}, kStripes, kCheckers, kTiles, 0.45, 0.0, false},  // 1 the corridor north
      {{-3, 8, 0}, {3, 14, 4}, kBricks, kCheckers, kSky, 1.0, 0.15, true},            // 2 the courtyard
      {{3, 10, 0}, {7, 12, 1.5}, kStripes, kTiles, kTiles, 0.3, 0.0, false},           // 3 the dark corridor east
      {{7, 9, 0}, {11, 15, 3}, kCheckers, kTiles, kTiles, 0.55, 0.25, false},          // 4 the checkered room
      {{-1, 14, 0}, {1, 17, 2}, kStripes, kCheckers, kTiles, 0.6, 0.0, false},         // 5 the short corridor north
      {{-2.5, 17, 0}, {2.5, 21, 3.5}, kBricks, kTiles, kTiles, 0.7, 0.1, false},       // 6 the chamber
  };
  return rooms;
}

// An opening between two rooms whose walls touch: in the plane Axis =
// Coordinate, over [Low, High] of the two other axes (in their order).
struct Door {
  int Rooms[2];  // Rooms[0] lies on the low side of the plane
  int Axis;
  double Coordinate;
  double Low[2], High[2];
};

// The two axes across a face whose normal is along `axis`.
std::array<int, 2> Across(int axis) {
  if (axis == 0) return {1, 2};
  if (axis == 1) return {0, 2};
  return {0, 1};
}

std::vector<Door> FindDoors(const std::vector<Room>& rooms) {
  std::vector<Door> doors;
  for (int a = 0; a < static_cast<int>(rooms.size()); ++a) {
    for (int b = 0; b < static_cast<int>(rooms.size()); ++b) {
      for (int axis = 0; axis < 3; ++axis) {
        if (rooms[a].High[axis] != rooms[b].Low[axis]) continue;
        Door door{{a, b}, axis, rooms[a].High[axis], {}, {}};
        const auto across = Across(axis);
        bool open = true;
        for (int i = 0; i < 2; ++i) {
          door.Low[i] = std::max(rooms[a].Low[across[i]], rooms[b].Low[across[i]]);
          door.High[i] = std::min(rooms[a].High[across[i]], rooms[b].High[across[i]]);
          open = open && door.High[i] > door.Low[i];
        }
        if (open) doors.push_back(door);
      }
    }
  }
  return doors;
}

// One surface before it is numbered: its corners (wound clockwise as seen
// from inside its room), what it is and where it leads.
struct Face {
  std::vector<Point> Corners;
  int Axis;
  int Material;  // -1: an opening
  int Adjoin;    // -1: a wall
  bool Sky;
  Point Inward;
};

double Dot(const Point& a, const Point& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The face's corners turned so that their winding's normal (right hand)
// points out of the room.
void WindFromInside(Face& face) {
  Point n{0, 0, 0};
  const auto& c = face.Corners;
  for (std::size_t i = 0; i < c.size(); ++i) {
    const Point& p = c[i];
    const Point& q = c[(i + 1) % c.size()];
    n[0] += (p[1] - q[1]) * (p[2] + q[2]);
    n[1] += (p[2] - q[2]) * (p[0] + q[0]);
    n[2] += (p[0] - q[0]) * (p[1] + q[1]);
  }
  if (Dot(n, face.Inward) > 0) std::reverse(face.Corners.begin(), face.Corners.end());
}

// The six sides of room r; a side with a door is cut into the opening and up
// to four pieces of wall around it (left and right of full height, below and
// above the opening).
std::vector<Face> RoomFaces(int r, const std::vector<Room>& rooms, const std::vector<Door>& doors) {
  const Room& room = rooms[static_cast<std::size_t>(r)];
  std::vector<Face> faces;
  for (int axis = 0; axis < 3; ++axis) {
    for (int side = 0; side < 2; ++side) {
      const double at = side == 0 ? room.Low[axis] : room.High[axis];
      const auto across = Across(axis);
      Point inward{0, 0, 0};
      inward[static_cast<std::size_t>(axis)] = side == 0 ? 1 : -1;
      int material = room.Wall;
      bool sky = false;
      if (axis == 2) {
        material = side == 0 ? room.Floor : room.Ceiling;
        sky = side == 1 && room.OpenToSky;
      }
      const auto rectangle = [&](double u0, double u1, double v0, double v1, int adjoin) {
        Face face{{}, axis, adjoin >= 0 ? -1 : material, adjoin, sky && adjoin < 0, inward};
        const std::array<std::pair<double, double>, 4> corners = {{{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}}};
        for (const auto& [u, v] : corners) {
          Point p;
          p[static_cast<std::size_t>(axis)] = at;
          p[static_cast<std::size_t>(across[0])] = u;
          p[static_cast<std::size_t>(across[1])] = v;
          face.Corners.push_back(p);
        }
        WindFromInside(face);
        faces.push_back(face);
      };
      const double u0 = room.Low[across[0]], u1 = room.High[across[0]];
      const double v0 = room.Low[across[1]], v1 = room.High[across[1]];
      int found = -1;
      for (int d = 0; d < static_cast<int>(doors.size()); ++d) {
        const Door& door = doors[static_cast<std::size_t>(d)];
        if (door.Axis == axis && door.Rooms[side == 0 ? 1 : 0] == r) {
          if (found >= 0) throw std::logic_error("two doors in one wall of the demo level");
          found = d;
        }
      }
      if (found < 0) {
        rectangle(u0, u1, v0, v1, -1);
        continue;
      }
      const Door& door = doors[static_cast<std::size_t>(found)];
      // Door d's adjoins are 2d (seen from its low room) and 2d + 1.
      rectangle(door.Low[0], door.High[0], door.Low[1], door.High[1], 2 * found + (side == 0 ? 1 : 0));
      if (door.Low[0] > u0) rectangle(u0, door.Low[0], v0, v1, -1);
      if (door.High[0] < u1) rectangle(door.High[0], u1, v0, v1, -1);
      if (door.Low[1] > v0) rectangle(door.Low[0], door.High[0], v0, door.Low[1], -1);
      if (door.High[1] < v1) rectangle(door.Low[0], door.High[0], door.High[1], v1, -1);
    }
  }
  return faces;
}

// Whether p lies on the segment from a to b, strictly between them; where.
bool Between(const Point& a, const Point& b, const Point& p, double& t) {
  Point ab{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, ap{p[0] - a[0], p[1] - a[1], p[2] - a[2]};
  const double length2 = Dot(ab, ab);
  t = Dot(ap, ab) / length2;
  if (t <= 1e-9 || t >= 1 - 1e-9) return false;
  for (int i = 0; i < 3; ++i)
    if (std::fabs(ap[static_cast<std::size_t>(i)] - t * ab[static_cast<std::size_t>(i)]) > 1e-9) return false;
  return true;
}

// Every corner of another face that lies along an edge of this one becomes
// a corner of this one too, so that no edge of one surface ends in the
// middle of another's and the drawing shows no cracks there.
void CloseTJunctions(std::vector<std::vector<Face>>& rooms) {
  std::vector<Point> all;
  for (const auto& faces : rooms)
    for (const Face& f : faces) all.insert(all.end(), f.Corners.begin(), f.Corners.end());
  for (auto& faces : rooms) {
    for (Face& f : faces) {
      std::vector<Point> corners;
      for (std::size_t i = 0; i < f.Corners.size(); ++i) {
        const Point& a = f.Corners[i];
        const Point& b = f.Corners[(i + 1) % f.Corners.size()];
        corners.push_back(a);
        std::map<double, Point> along;
        for (const Point& p : all) {
          double t = 0;
          if (Between(a, b, p, t)) along[t] = p;
        }
        for (const auto& [t, p] : along) corners.push_back(p);
      }
      f.Corners = corners;
    }
  }
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", value);
  return text;
}

std::string Coordinates(const Point& p) { return Number(p[0]) + " " + Number(p[1]) + " " + Number(p[2]); }

// Numbers each distinct entry once.
class Numbering {
 public:
  explicit Numbering(std::vector<std::string>& list) : list_(list) {}
  int operator()(const std::string& entry) {
    const auto [at, added] = numbers_.emplace(entry, static_cast<int>(list_.size()));
    if (added) list_.push_back(entry);
    return at->second;
  }

 private:
  std::vector<std::string>& list_;
  std::map<std::string, int> numbers_;
};

// A corner's light: the room's lamp hangs a little under the middle of its
// ceiling, and the light falls off with the distance from it.
double CornerLight(const Room& room, const Point& p) {
  const Point lamp{(room.Low[0] + room.High[0]) / 2, (room.Low[1] + room.High[1]) / 2, room.High[2] - 0.3};
  Point d{p[0] - lamp[0], p[1] - lamp[1], p[2] - lamp[2]};
  const double falloff = 1.0 / (1.0 + Dot(d, d) / 6.0);
  return std::clamp(room.Light * (0.35 + 0.65 * falloff), 0.0, 1.0);
}

// Texture coordinates in texels: a 64-texel picture spans 2 units, laid
// along the face, upright on walls.
std::string TexelsAt(int axis, const Point& p) {
  const auto across = Across(axis);
  const double u = p[static_cast<std::size_t>(across[0])] * 32;
  const double v = (axis == 2 ? p[1] : -p[2]) * 32;
  return Number(u) + " " + Number(v);
}

}  // namespace

JklLevel DemoLevel(const std::string& colormapName) {
  const std::vector<Room>& rooms = Rooms();
  const std::vector<Door> doors = FindDoors(rooms);
  std::vector<std::vector<Face>> faces;
  for (int r = 0; r < static_cast<int>(rooms.size()); ++r) faces.push_back(RoomFaces(r, rooms, doors));
  CloseTJunctions(faces);

  JklLevel level;
  for (const DemoMaterial& m : DemoMaterials()) level.Materials.push_back(m.Name + " 1.000000 1.000000");
  level.Colormaps = {colormapName};
  for (int d = 0; d < static_cast<int>(doors.size()); ++d) {
    // Both ways, each the other's mirror, passable and seen through.
    level.Adjoins.push_back("0x7 " + std::to_string(2 * d + 1) + " 0.000000");
    level.Adjoins.push_back("0x7 " + std::to_string(2 * d) + " 0.000000");
  }
  Numbering vertex(level.Vertices), texel(level.TextureVertices);
  for (std::size_t r = 0; r < rooms.size(); ++r) {
    const Room& room = rooms[r];
    JklSector sector;
    sector.FirstSurface = static_cast<int>(level.Surfaces.size());
    sector.SurfaceCount = static_cast<int>(faces[r].size());
    std::set<int> corners;
    for (const Face& f : faces[r]) {
      std::string surface = std::to_string(f.Material);
      surface += f.Sky ? "\t0x400" : (f.Axis == 2 && f.Inward[2] > 0 ? "\t0x1" : "\t0x0");
      // Geometry, light and texture modes: openings draw nothing; the sky is
      // fully lit, as daylight; the rest textured and lit at their corners.
      surface += f.Material < 0 ? "\t0x0\t0\t3\t0\t" : f.Sky ? "\t0x0\t4\t0\t1\t" : "\t0x0\t4\t3\t1\t";
      surface += std::to_string(f.Adjoin) + "\t0.000000\t" + std::to_string(f.Corners.size());
      std::string lights;
      for (const Point& p : f.Corners) {
        const int v = vertex(Coordinates(p));
        corners.insert(v);
        surface += ' ';
        surface += std::to_string(v);
        surface += ',';
        surface += f.Material < 0 ? "-1" : std::to_string(texel(TexelsAt(f.Axis, p)));
        lights += ' ';
        lights += Number(f.Sky ? 1.0 : CornerLight(room, p));
      }
      level.Surfaces.push_back(surface + lights);
      level.Normals.push_back(Coordinates(f.Inward));
    }
    sector.Vertices.assign(corners.begin(), corners.end());
    Point centre;
    Point half;
    for (std::size_t i = 0; i < 3; ++i) {
      centre[i] = (room.Low[i] + room.High[i]) / 2;
      half[i] = (room.High[i] - room.Low[i]) / 2;
    }
    sector.Extra = {"AMBIENT LIGHT " + Number(room.Light / 2), "EXTRA LIGHT " + Number(room.ExtraLight),
                    "BOUNDBOX " + Coordinates(room.Low) + " " + Coordinates(room.High),
                    "CENTER " + Coordinates(centre), "RADIUS " + Number(std::sqrt(Dot(half, half)))};
    level.Sectors.push_back(sector);
  }
  level.Templates = {"_walk none type=actor", "walkplayer _walk type=player model3d=ky.3do",
                     "probe none type=cog model3d=pim.3do"};
  // Pitch, yaw and roll in degrees, yaw 0 looking north (+y); then the sector.
  level.Things = {"walkplayer player 0.000000 0.600000 0.300000 0 0 0 0",
                  "probe probe0 -1.200000 11.500000 0.250000 0 200 0 2",
                  "probe probe1 1.000000 19.500000 0.250000 0 150 0 6",
                  "probe probe2 9.000000 12.000000 0.250000 0 90 0 4"};
  return level;
}

std::vector<GobMember> DemoMembers(const std::string& name, const std::string& title) {
  std::vector<GobMember> members;
  std::string episode = "\"";
  episode += title;
  episode += "\"\r\nTYPE 1\r\nSEQ 1\r\n\r\n# line cd level type file light dark gotoA gotoB\r\n10: 1 1 LEVEL ";
  episode += name;
  episode += ".jkl 0 0 -1 -1\r\nend\r\n";
  members.push_back({"episode.jk", std::move(episode)});
  members.push_back({"jkl\\" + name + ".jkl", BuildJkl(DemoLevel(name + ".cmp"))});
  for (DemoMaterial& m : DemoMaterials()) members.push_back({"mat\\" + m.Name, std::move(m.Bytes)});
  members.push_back({"misc\\cmp\\" + name + ".cmp", DemoColormap()});
  return members;
}
