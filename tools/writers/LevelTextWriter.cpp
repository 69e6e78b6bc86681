#include "writers/LevelTextWriter.h"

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

JklLevel BoxRowLevel(int sectors) {
  JklLevel level;
  level.Materials = {"dflt.mat 1 1", "wall.mat 2 2"};
  level.Colormaps = {"dflt.cmp"};
  level.TextureVertices = {"0 0", "64 0", "64 64", "0 64"};
  level.Templates = {"_walk none type=actor", "walkplayer _walk type=player model3d=ky.3do"};
  // The corners of each face, by the box's eight vertices (bottom 0-3, top 4-7).
  static const int kFaces[6][4] = {{0, 1, 2, 3}, {4, 7, 6, 5}, {0, 4, 5, 1}, {1, 5, 6, 2}, {2, 6, 7, 3}, {3, 7, 4, 0}};
  static const char* kNormals[6] = {"0 0 -1", "0 0 1", "0 -1 0", "1 0 0", "0 1 0", "-1 0 0"};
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
