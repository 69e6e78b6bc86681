#include "writers/LevelTextWriter.h"

#include <cmath>
#include <sstream>

namespace {

void WriteList(std::ostringstream& out, const char* name, const std::vector<std::string>& entries, int room = 0) {
  out << "World " << name << " " << (room > 0 ? room : static_cast<int>(entries.size())) << "\n";
  for (std::size_t i = 0; i < entries.size(); ++i) out << i << ": " << entries[i] << "\n";
}

}  // namespace

std::string BuildJkl(const JklLevel& level) {
  std::ostringstream out;
  out << "# written by the tests' level writer\n\nSECTION: JK\n\nSECTION: HEADER\nVersion 1\nWorld Gravity 4\n\n";
  out << "SECTION: SOUNDS\nWorld sounds 2\nactivate01.wav\nend\n\n";
  out << "SECTION: MATERIALS\n";
  WriteList(out, "materials", level.Materials);
  out << "end\n\nSECTION: GEORESOURCE\n";
  WriteList(out, "Colormaps", level.Colormaps);
  out << "\n";
  WriteList(out, "vertices", level.Vertices);
  out << "\n";
  WriteList(out, "texture vertices", level.TextureVertices);
  out << "\n";
  WriteList(out, "adjoins", level.Adjoins);
  out << "\n";
  WriteList(out, "surfaces", level.Surfaces);
  out << "\n#--- Surface normals ---\n";
  for (std::size_t i = 0; i < level.Surfaces.size(); ++i) {
    out << i << ": " << (i < level.Normals.size() ? level.Normals[i] : "0 0 1") << "\n";
  }
  out << "\nSection: SECTORS\nWorld sectors " << level.Sectors.size() << "\n\n";
  for (std::size_t i = 0; i < level.Sectors.size(); ++i) {
    const JklSector& s = level.Sectors[i];
    out << "SECTOR " << i << "\nFLAGS " << s.Flags << "\nAMBIENT LIGHT 0.5\nEXTRA LIGHT 0\nCOLORMAP " << s.Colormap
        << "\nTINT 0 0 0\nBOUNDBOX -1 -1 -1 1 1 1\nCOLLIDEBOX -1 -1 -1 1 1 1\nCENTER 0 0 0\nRADIUS 1.5\n";
    for (const std::string& line : s.Extra) out << line << "\n";
    out << "VERTICES " << s.Vertices.size() << "\n";
    for (std::size_t v = 0; v < s.Vertices.size(); ++v) out << v << ": " << s.Vertices[v] << "\n";
    out << "SURFACES " << s.FirstSurface << " " << s.SurfaceCount << "\n\n";
  }
  out << "Section: cogscripts\nWorld scripts 1\n0: door.cog\nend\n\n";
  out << "Section: TEMPLATES\nWorld templates "
      << (level.TemplatesRoom > 0 ? level.TemplatesRoom : static_cast<int>(level.Templates.size())) << "\n";
  for (const std::string& t : level.Templates) out << t << "\n";
  out << "end\n\nSection: Things\n";
  WriteList(out, "things", level.Things, level.ThingsRoom);
  out << "end\n\nSection: Lights\nEditor lights 1\n0: 0 0 0 0 10 30\n";
  return out.str();
}

JklLevel TwoSectorWallLevel(const std::string& material, const std::vector<std::string>& colormaps) {
  JklLevel level;
  level.Materials = {material + " 1 1"};
  level.Colormaps = colormaps;
  // Each half's corners bottom left, bottom right, top right, top left as
  // the camera sees them.
  level.Vertices = {"-1 1 -1", "0 1 -1", "0 1 1", "-1 1 1", "0 1 -1", "1 1 -1", "1 1 1", "0 1 1"};
  level.TextureVertices = {"0 2", "2 2", "2 0", "0 0"};
  for (int half = 0; half < 2; ++half) {
    const int first = 4 * half;
    std::ostringstream surface;
    surface << "0 0x4 0x0 4 0 1 -1 0.0 4";
    for (int k = 0; k < 4; ++k) surface << " " << first + k << "," << k;
    surface << " 1 1 1 1";
    level.Surfaces.push_back(surface.str());
    level.Normals.push_back("0 -1 0");
    JklSector sector;
    sector.Colormap = half;
    sector.Vertices = {first, first + 1, first + 2, first + 3};
    sector.FirstSurface = half;
    sector.SurfaceCount = 1;
    level.Sectors.push_back(sector);
  }
  level.Templates = {"walkplayer none type=player"};
  level.Things = {"walkplayer start 0 0 0 0 0 0 0"};
  return level;
}

JklLevel BoxRowLevel(int sectors) {
  JklLevel level;
  level.Materials = {"dflt.mat 1 1", "wall.mat 2 2"};
  level.Colormaps = {"dflt.cmp"};
  level.TextureVertices = {"0 0", "64 0", "64 64", "0 64"};
  level.Templates = {"_walk none type=actor", "walkplayer _walk type=player model3d=ky.3do"};
  // The corners of each face, by the box's eight vertices (bottom 0-3, top 4-7).
  static const int kFaces[6][4] = {{0, 1, 2, 3}, {4, 7, 6, 5}, {0, 4, 5, 1}, {1, 5, 6, 2}, {2, 6, 7, 3}, {3, 7, 4, 0}};
  // Into the box, as a sector's surfaces face: a camera inside sees them.
  static const char* kNormals[6] = {"0 0 1", "0 0 -1", "0 1 0", "-1 0 0", "0 -1 0", "1 0 0"};
  for (int s = 0; s < sectors; ++s) {
    const int base = static_cast<int>(level.Vertices.size());
    for (int v = 0; v < 8; ++v) {
      std::ostringstream vertex;
      vertex << (s + (v == 1 || v == 2 || v == 5 || v == 6 ? 1 : 0)) << ".000000 " << (v % 4 >= 2 ? 1 : 0)
             << ".000000 " << (v >= 4 ? 1 : 0) << ".000000";
      level.Vertices.push_back(vertex.str());
    }
    JklSector sector;
    sector.Flags = "0x1000";
    for (int v = 0; v < 8; ++v) sector.Vertices.push_back(base + v);
    sector.FirstSurface = static_cast<int>(level.Surfaces.size());
    sector.SurfaceCount = 6;
    for (int f = 0; f < 6; ++f) {
      std::ostringstream surface;
      surface << (f % 2) << "\t0x4\t0x4\t4\t3\t1\t-1\t0.000000\t4";
      for (int c = 0; c < 4; ++c) surface << " " << base + kFaces[f][c] << "," << c;
      surface << " 0.8 0.8 0.8 0.8";
      level.Surfaces.push_back(surface.str());
      level.Normals.push_back(kNormals[f]);
    }
    level.Sectors.push_back(sector);
    std::ostringstream thing;
    thing << "walkplayer player" << s << " " << s << ".5 0.5 0.1 0 90 0 " << s << " thingflags=0x400";
    level.Things.push_back(thing.str());
  }
  return level;
}

JklLevel PrismRowLevel(int sectors, int sides) {
  JklLevel level;
  level.Materials = {"dflt.mat 1 1", "wall.mat 2 2", "floor.mat 1 1"};
  level.Colormaps = {"dflt.cmp"};
  level.TextureVertices = {"0 0", "64 0", "64 64", "0 64"};
  level.Templates = {"_walk none type=actor", "walkplayer _walk type=player model3d=ky.3do"};
  const double kPi = 3.14159265358979323846;
  for (int s = 0; s < sectors; ++s) {
    const int base = static_cast<int>(level.Vertices.size());
    for (int ring = 0; ring < 2; ++ring) {
      for (int k = 0; k < sides; ++k) {
        std::ostringstream vertex;
        vertex.setf(std::ios::fixed);
        vertex.precision(6);
        const double a = 2 * kPi * k / sides;
        vertex << 2.0 * s + std::cos(a) << " " << std::sin(a) << " " << ring * 1.5;
        level.Vertices.push_back(vertex.str());
      }
    }
    JklSector sector;
    sector.Flags = "0x4";
    for (int v = 0; v < 2 * sides; ++v) sector.Vertices.push_back(base + v);
    sector.FirstSurface = static_cast<int>(level.Surfaces.size());
    sector.SurfaceCount = sides + 2;
    // The sides, then the floor and the ceiling. Side 0 of each prism after
    // the first is adjoined to side sides / 2 of the one before.
    for (int k = 0; k < sides + 2; ++k) {
      std::ostringstream surface;
      std::vector<int> corners;
      int adjoin = -1;
      if (k < sides) {
        corners = {base + k, base + (k + 1) % sides, base + sides + (k + 1) % sides, base + sides + k};
        if (s > 0 && k == 0) adjoin = static_cast<int>(level.Adjoins.size());
        if (s + 1 < sectors && k == sides / 2) adjoin = static_cast<int>(level.Adjoins.size());
      } else {
        for (int c = 0; c < sides; ++c) corners.push_back(k == sides ? base + sides - 1 - c : base + sides + c);
      }
      if (adjoin >= 0) {
        // Pairs of adjoins mirror each other: the one of side 0 of prism s
        // and the one of side sides / 2 of prism s - 1.
        std::ostringstream a;
        const int mirror = (s > 0 && k == 0) ? adjoin - 1 : adjoin + 1;
        a << "0x7 " << mirror << " 0.000000";
        level.Adjoins.push_back(a.str());
      }
      surface << (k < sides ? 1 : 2) << "\t0x4\t0x4\t4\t3\t1\t" << adjoin << "\t0.000000\t" << corners.size();
      for (std::size_t c = 0; c < corners.size(); ++c) surface << " " << corners[c] << "," << c % 4;
      for (std::size_t c = 0; c < corners.size(); ++c) surface << " 0.5";
      level.Surfaces.push_back(surface.str());
      std::ostringstream normal;
      normal.setf(std::ios::fixed);
      normal.precision(6);
      const double a = 2 * kPi * (k + 0.5) / sides;
      if (k < sides) {
        normal << -std::cos(a) << " " << -std::sin(a) << " 0.000000";
      } else {
        normal << "0.000000 0.000000 " << (k == sides ? "1.000000" : "-1.000000");
      }
      level.Normals.push_back(normal.str());
    }
    level.Sectors.push_back(sector);
    std::ostringstream thing;
    thing << "walkplayer player" << s << " " << 2 * s << ".000000 0.000000 0.100000 0 90 0 " << s;
    level.Things.push_back(thing.str());
  }
  level.ThingsRoom = 1500;
  return level;
}
