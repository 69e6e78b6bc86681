// Damaged 3DO models: what the model reader makes of them, and what the
// saver shows with them as the game's character.
#include "reliability/DamagedFiles.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/TempDir.h"
#include "model/Model3do.h"

namespace {

std::string Describe(const T3DO& model) {
  std::int64_t vertices = 0, faces = 0, corners = 0;
  std::string first = "none";
  for (std::int32_t m = 0; m < model.Meshes.Count(); ++m) {
    const T3DOMesh& mesh = *model.Meshes.GetItem(m);
    vertices += mesh.Vertices().Count();
    faces += mesh.Faces.Count();
    for (const TPolygon* face : mesh.Faces.Items()) corners += face->Vertices.Count();
    if (first == "none" && mesh.Vertices().Count() > 0) {
      const TVertex& v = *mesh.Vertices().GetItem(0);
      first = "(" + Num(v.X) + " " + Num(v.Y) + " " + Num(v.Z) + ")";
    }
  }
  return std::to_string(model.Materials.size()) + " materials " + std::to_string(model.Meshes.Count()) + " meshes " +
         std::to_string(vertices) + " vertices " + std::to_string(faces) + " faces " + std::to_string(corners) +
         " corners " + std::to_string(model.Nodes.Count()) + " nodes, radius " + Num(model.GetRadius()) + ", first " +
         first;
}

// A chain of `depth` nodes, each the parent of the next; only the deepest
// carries a mesh, so a pose walks the whole chain once per vertex.
std::string DeepChain(int depth) {
  Model3do m = BaseModel();
  m.Meshes.resize(1);
  m.Nodes.clear();
  for (int i = 0; i < depth; ++i) {
    m.Nodes.push_back({"N" + std::to_string(i), i + 1 == depth ? 0 : -1, i - 1, "0 0 0.001"});
  }
  return Build3do(m);
}

// Nodes whose parents are given; node 0 carries the body, node 1 the head.
std::string WithParents(const std::vector<int>& parents) {
  Model3do m = BaseModel();
  m.Nodes.clear();
  for (std::size_t i = 0; i < parents.size(); ++i) {
    m.Nodes.push_back({"N" + std::to_string(i), i < 2 ? static_cast<int>(i) : -1, parents[i], "0 0 1"});
  }
  return Build3do(m);
}

// Each row's text read as a model file, described, its heap bounded, and
// run as the game's character.
class DamagedModels : public DamagedFiles {
 protected:
  template <std::size_t N>
  void Check(const TextCase (&cases)[N], std::string (*describe)(const T3DO&)) {
    for (const TextCase& c : cases) {
      SCOPED_TRACE(c.name);
      TempDir dir;
      const std::string path = dir.Write("damaged.3do", c.text);
      std::string read;
      {
        MessageRecorder messages;
        const std::unique_ptr<T3DO> model = T3DO::CreateFromFile(path, 0, TResourcePaths{});
        ExpectBoundedHeap(c.name);
        read = describe(*model) + messages.Text();
      }
      EXPECT_EQ(read, c.read);
      EXPECT_EQ(RunSaver(GameWithModel(c.text)), c.saver);
    }
  }
};

TEST_F(DamagedModels, Models) {
  const std::string& m = k3do;
  const std::string whole = "2 materials 2 meshes 7 vertices 3 faces 9 corners 2 nodes, radius 2, first (0.5 0.25 0)";
  const std::string drawn = "show: ok; ticks: ok; paint: ok, 3 polygons";
  const std::string empty = "show: ok; ticks: ok; paint: ok, 0 polygons";
  const TextCase cases[] = {
      {"intact", m, whole, drawn},
      {"empty", "", "0 materials 0 meshes 0 vertices 0 faces 0 corners 0 nodes, radius 0, first none", empty},
      // Cut at each section and inside each counted list.
      {"cut before HEADER", CutBefore(m, "SECTION: HEADER"),
       "0 materials 0 meshes 0 vertices 0 faces 0 corners 0 nodes, radius 0, first none", empty},
      {"cut before MODELRESOURCE", CutBefore(m, "SECTION: MODELRESOURCE"),
       "0 materials 0 meshes 0 vertices 0 faces 0 corners 0 nodes, radius 0, first none", empty},
      {"cut after the MODELRESOURCE line", CutAfter(m, "SECTION: MODELRESOURCE\n"),
       "0 materials 0 meshes 0 vertices 0 faces 0 corners 0 nodes, radius 0, first none", empty},
      {"cut inside the materials", CutAfter(m, "skin.mat\n"),
       "1 materials 0 meshes 0 vertices 0 faces 0 corners 0 nodes, radius 0, first none", empty},
      {"cut before GEOMETRYDEF", CutBefore(m, "SECTION: GEOMETRYDEF"),
       "2 materials 0 meshes 0 vertices 0 faces 0 corners 0 nodes, radius 0, first none", empty},
      {"cut after the GEOMETRYDEF line", CutAfter(m, "SECTION: GEOMETRYDEF\n"),
       "2 materials 0 meshes 0 vertices 0 faces 0 corners 0 nodes, radius 0, first none", empty},
      {"cut after GEOSETS", CutAfter(m, "GEOSETS 1\n"),
       "2 materials 0 meshes 0 vertices 0 faces 0 corners 0 nodes, radius 0, first none", empty},
      {"cut after MESHES", CutAfter(m, "MESHES 2\n"),
       "2 materials 0 meshes 0 vertices 0 faces 0 corners 0 nodes, radius 0, first none", empty},
      {"cut inside the vertices", CutAfter(m, "1.5 0 0"),
       "2 materials 1 meshes 2 vertices 0 faces 0 corners 0 nodes, radius 1.5, first (0.5 0.25 0)", empty},
      {"cut inside the texture vertices", CutAfter(m, "8 0\n"),
       "2 materials 1 meshes 4 vertices 0 faces 0 corners 0 nodes, radius 1.5, first (0.5 0.25 0)", empty},
      {"cut inside the faces", CutAfter(m, "0 0x0000 4 3 3 0.0 3 0,0 1,1 2,2\n"),
       "2 materials 1 meshes 4 vertices 1 faces 3 corners 0 nodes, radius 1.5, first (0.5 0.25 0)", empty},
      {"cut inside a face's corners", CutAfter(m, "0 0x0000 4 3 3 0.0 3 0,0 1,"),
       "2 materials 1 meshes 4 vertices 1 faces 2 corners 0 nodes, radius 1.5, first (0.5 0.25 0)", empty},
      {"cut before the second mesh", CutBefore(m, "MESH 1"),
       "2 materials 1 meshes 4 vertices 2 faces 6 corners 0 nodes, radius 1.5, first (0.5 0.25 0)", empty},
      {"cut before HIERARCHYDEF", CutBefore(m, "SECTION: HIERARCHYDEF"),
       "2 materials 2 meshes 7 vertices 3 faces 9 corners 0 nodes, radius 2, first (0.5 0.25 0)", empty},
      {"cut after the HIERARCHYDEF line", CutAfter(m, "SECTION: HIERARCHYDEF\n"),
       "2 materials 2 meshes 7 vertices 3 faces 9 corners 0 nodes, radius 2, first (0.5 0.25 0)", empty},
      {"cut inside the nodes", CutBefore(m, "K_HEAD"), whole, drawn},
      // Counts far beyond the file, and below zero.
      {"MATERIALS 2000000000", Replace(m, "MATERIALS 2", "MATERIALS 2000000000"),
       "3 materials 2 meshes 7 vertices 3 faces 9 corners 2 nodes, radius 2, first (0.5 0.25 0)", drawn},
      {"GEOSETS 1000000000", Replace(m, "GEOSETS 1", "GEOSETS 1000000000"), whole, drawn},
      {"MESHES 1000000000", Replace(m, "MESHES 2", "MESHES 1000000000"), whole, drawn},
      {"VERTICES 1000000000", Replace(m, "\nVERTICES 4\n", "\nVERTICES 1000000000\n"),
       "2 materials 1 meshes 33 vertices 0 faces 0 corners 0 nodes, radius 11.313708498984761, first (0.5 0.25 0)",
       empty},
      {"TEXTURE VERTICES 1000000000", Replace(m, "TEXTURE VERTICES 4", "TEXTURE VERTICES 1000000000"),
       "2 materials 1 meshes 4 vertices 0 faces 0 corners 0 nodes, radius 1.5, first (0.5 0.25 0)", empty},
      {"FACES 2000000000", Replace(m, "FACES 2", "FACES 2000000000"),
       "2 materials 1 meshes 4 vertices 3 faces 6 corners 0 nodes, radius 1.5, first (0.5 0.25 0); reported: '' is not "
       "a valid integer value",
       empty},
      {"corner count 2000000000", Replace(m, "0.0 3 0,0 1,1 2,2", "0.0 2000000000 0,0 1,1 2,2"), whole, drawn},
      {"HIERARCHY NODES 2000000000", Replace(m, "HIERARCHY NODES 2", "HIERARCHY NODES 2000000000"), whole, drawn},
      {"MATERIALS -2", Replace(m, "MATERIALS 2", "MATERIALS -2"),
       "0 materials 2 meshes 7 vertices 3 faces 9 corners 2 nodes, radius 2, first (0.5 0.25 0)", drawn},
      {"GEOSETS 0", Replace(m, "GEOSETS 1", "GEOSETS 0"),
       "2 materials 0 meshes 0 vertices 0 faces 0 corners 2 nodes, radius 0, first none; reported: 3DO Mesh Index is "
       "out of bounds: 0",
       "show: 3DO Mesh Index is out of bounds: 0; ticks: 3DO Mesh Index is out of bounds: 0 (3 times); paint: 3DO Mesh "
       "Index is out of bounds: 0, 0 polygons"},
      {"GEOSETS -2147483648", Replace(m, "GEOSETS 1", "GEOSETS -2147483648"),
       "2 materials 0 meshes 0 vertices 0 faces 0 corners 2 nodes, radius 0, first none; reported: 3DO Mesh Index is "
       "out of bounds: 0",
       "show: 3DO Mesh Index is out of bounds: 0; ticks: 3DO Mesh Index is out of bounds: 0 (3 times); paint: 3DO Mesh "
       "Index is out of bounds: 0, 0 polygons"},
      {"MESHES -1", Replace(m, "MESHES 2", "MESHES -1"),
       "2 materials 0 meshes 0 vertices 0 faces 0 corners 2 nodes, radius 0, first none; reported: 3DO Mesh Index is "
       "out of bounds: 0",
       "show: 3DO Mesh Index is out of bounds: 0; ticks: 3DO Mesh Index is out of bounds: 0 (3 times); paint: 3DO Mesh "
       "Index is out of bounds: 0, 0 polygons"},
      {"VERTICES -5", Replace(m, "\nVERTICES 4\n", "\nVERTICES -5\n"),
       "2 materials 1 meshes 0 vertices 1 faces 0 corners 0 nodes, radius 0, first none; reported: Vertex Index is out "
       "of bounds: 0",
       empty},
      {"FACES -1", Replace(m, "FACES 2", "FACES -1"),
       "2 materials 2 meshes 7 vertices 1 faces 3 corners 2 nodes, radius 2, first (0.5 0.25 0)",
       "show: ok; ticks: ok; paint: ok, 1 polygons"},
      {"corner count -3", Replace(m, "0.0 3 0,0 1,1 2,2", "0.0 -3 0,0 1,1 2,2"),
       // the face without corners has no triangle to draw
       "2 materials 2 meshes 7 vertices 3 faces 6 corners 2 nodes, radius 2, first (0.5 0.25 0)",
       "show: ok; ticks: ok; paint: ok, 2 polygons"},
      {"HIERARCHY NODES -3", Replace(m, "HIERARCHY NODES 2", "HIERARCHY NODES -3"),
       "2 materials 2 meshes 7 vertices 3 faces 9 corners 0 nodes, radius 2, first (0.5 0.25 0)", empty},
      {"FACES x", Replace(m, "FACES 2", "FACES x"),
       "2 materials 1 meshes 4 vertices 0 faces 0 corners 0 nodes, radius 1.5, first (0.5 0.25 0); reported: 'X' is "
       "not a valid integer value",
       empty},
      // Indices out of range, deep and looping hierarchies.
      {"a corner naming vertex 99", Replace(m, "0.0 3 0,0 1,1 2,2", "0.0 3 0,0 99,1 2,2"),
       "2 materials 1 meshes 4 vertices 1 faces 1 corners 0 nodes, radius 1.5, first (0.5 0.25 0); reported: Vertex "
       "Index is out of bounds: 99",
       empty},
      {"a node naming mesh 7", Replace(m, "0x00001 1 0", "0x00001 7 0"),
       "2 materials 2 meshes 7 vertices 3 faces 9 corners 2 nodes, radius 2, first (0.5 0.25 0); reported: 3DO Mesh "
       "Index is out of bounds: 7",
       "show: 3DO Mesh Index is out of bounds: 7; ticks: 3DO Mesh Index is out of bounds: 7 (3 times); paint: 3DO Mesh "
       "Index is out of bounds: 7, 2 polygons"},
      {"a node naming parent 9", Replace(m, "0x00001 1 0", "0x00001 1 9"),
       "2 materials 2 meshes 7 vertices 3 faces 9 corners 2 nodes, radius 2, first (0.5 0.25 0); reported: 3DO Node "
       "Index is out of bounds: 9",
       // the head's node never posed: its mesh, whose vertices stand at the origin, is not drawn
       "show: 3DO Node Index is out of bounds: 9; ticks: 3DO Node Index is out of bounds: 9 (3 times); paint: ok, 2 "
       "polygons"},
      {"a parent of -5", Replace(m, "0x00001 1 0", "0x00001 1 -5"),
       "2 materials 2 meshes 7 vertices 3 faces 9 corners 2 nodes, radius 2, first (0.5 0.25 0); reported: 3DO Node "
       "Index is out of bounds: -5",
       // the head's node never posed: its mesh, whose vertices stand at the origin, is not drawn
       "show: 3DO Node Index is out of bounds: -5; ticks: 3DO Node Index is out of bounds: -5 (3 times); paint: ok, 2 "
       "polygons"},
      {"10,000 nodes deep", DeepChain(10000),
       "2 materials 1 meshes 4 vertices 2 faces 6 corners 10000 nodes, radius 1.5, first (0.5 0.25 0)",
       "show: ok; ticks: ok; paint: ok, 2 polygons"},
      {"its own parent", WithParents({0, 0}), whole, drawn},
      {"two nodes each the other's parent", WithParents({1, 0}), whole, drawn},
      {"a loop of three above a chain", WithParents({2, 0, 3, 1}),
       "2 materials 2 meshes 7 vertices 3 faces 9 corners 4 nodes, radius 2, first (0.5 0.25 0)", drawn},
      // Garbage, zero bytes, endless lines, overlong names.
      {"binary garbage", Garbage(65536, 3),
       "0 materials 0 meshes 0 vertices 0 faces 0 corners 0 nodes, radius 0, first none", empty},
      {"sections with binary garbage", Insert(m, "SECTION: HIERARCHYDEF", Garbage(4096, 4) + "\n"), whole, drawn},
      {"a zero byte inside a vertex", Replace(m, "1.5 0 0", WithZero("1.5", " 7 7")), whole, drawn},
      {"a zero byte inside a section line", Replace(m, "SECTION: GEOMETRYDEF", WithZero("SECTION:", " GEOMETRYDEF")),
       "2 materials 0 meshes 0 vertices 0 faces 0 corners 2 nodes, radius 0, first none; reported: 3DO Mesh Index is "
       "out of bounds: 0",
       "show: 3DO Mesh Index is out of bounds: 0; ticks: 3DO Mesh Index is out of bounds: 0 (3 times); paint: 3DO Mesh "
       "Index is out of bounds: 0, 0 polygons"},
      {"a zero byte first", WithZero("", m), whole, drawn},
      {"a line of 100,000 characters", Insert(m, "SECTION: GEOMETRYDEF", kLongLine + "\n"), whole, drawn},
      {"a vertex line of 100,000 characters", Replace(m, "1.5 0 0", "1.5 0 0" + kLongBlanks + "9 9 9"), whole, drawn},
      {"a count of 100,000 digits", Replace(m, "\nVERTICES 4\n", "\nVERTICES " + kLongDigits + "\n"),
       "2 materials 1 meshes 0 vertices 1 faces 0 corners 0 nodes, radius 0, first none; reported: Vertex Index is out "
       "of bounds: 0",
       empty},
      {"a last line of 100,000 characters without its line feed", m + kLongLine, whole, drawn},
      {"names of 200 characters",
       Replace(Replace(Replace(m, "skin.mat", kLongName + ".mat"), "NAME body", "NAME " + kLongName), "K_BODY",
               kLongName),
       whole, drawn},
      // Numbers no float holds.
      {"nan, inf and -inf in a vertex", Replace(m, "0.5 0.25 0", "nan inf -inf"),
       "2 materials 2 meshes 7 vertices 3 faces 9 corners 2 nodes, radius 2, first (0 0 0)", drawn},
      {"1e308 in a vertex", Replace(m, "0.5 0.25 0", "1e308 1e308 -1e308"),
       "2 materials 2 meshes 7 vertices 3 faces 9 corners 2 nodes, radius 1.7320508075688772e+308, first (1e+308 "
       "1e+308 -1e+308)",
       drawn},
      {"1e309 in a vertex", Replace(m, "0.5 0.25 0", "1e309 -1e309 1e-400"),
       "2 materials 2 meshes 7 vertices 3 faces 9 corners 2 nodes, radius 2, first (0 0 0)", drawn},
      {"1e39 in texture vertices and extra light", Replace(Replace(m, "8 0", "1e39 -1e39"), "4 3 3 0.0", "4 3 3 1e39"),
       whole, drawn},
      {"1e308 and nan in a node", Replace(m, "-1 -1 0 0 0 0.5 0 0 0", "-1 -1 0 1e308 1e308 0.5 nan 1e308 inf"), whole,
       drawn},
      {"1e308 turned by a node",
       Replace(Replace(m, "0.5 0.25 0", "1.7e308 1.7e308 0"), "-1 -1 0 0 0 0.5 0 0 0", "-1 -1 0 0 0 0.5 0 45 0"),
       "2 materials 2 meshes 7 vertices 3 faces 9 corners 2 nodes, radius inf, first (1.7e+308 1.7e+308 0)", drawn},
  };
  Check(cases, Describe);
}


// Every occurrence of `from` replaced.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::string Light(const TModelLight& l) { return Num(l.R) + " " + Num(l.G) + " " + Num(l.B) + " " + Num(l.A); }

// A coloured model as read: its version, what the first mesh's first vertex
// and first face give as light, and the lists' sizes.
std::string DescribeColoured(const T3DO& model) {
  std::string out = "version " + std::to_string(model.Version);
  std::int64_t faces = 0, corners = 0;
  for (std::int32_t m = 0; m < model.Meshes.Count(); ++m) {
    const T3DOMesh& mesh = *model.Meshes.GetItem(m);
    faces += mesh.Faces.Count();
    for (const TPolygon* face : mesh.Faces.Items()) corners += face->Vertices.Count();
  }
  if (model.Meshes.Count() > 0) {
    const T3DOMesh& mesh = *model.Meshes.GetItem(0);
    if (!mesh.VertexLights.empty()) out += ", vertex (" + Light(mesh.VertexLights[0]) + ")";
    if (mesh.Faces.Count() > 0) out += ", extra (" + Light(mesh.Faces.GetItem(0)->Extra) + ")";
  }
  return out + ", " + std::to_string(faces) + " faces " + std::to_string(corners) + " corners";
}

// The base model in the coloured forms of 3DO 2.2 (RGB) and 2.3 (RGBA): every
// vertex with its colour, every face with its extra light in as many channels.
std::string Coloured(const char* version, const char* vertexLight, const char* extraLight) {
  std::string text = ReplaceAll(k3do, "3DO 2.1", std::string("3DO ") + version);
  text = ReplaceAll(text, " 0.0\n", std::string(" ") + vertexLight + "\n");
  return ReplaceAll(text, "4 3 3 0.0 ", std::string("4 3 3 ") + extraLight + " ");
}

// Models of 3DO 2.2 and 2.3, damaged where their colours are: the channels
// a line gives are fewer or more than its version has, or no numbers, or a
// version the reader does not know. The saver draws what was read.
TEST_F(DamagedModels, ColouredModels) {
  const std::string rgb = Coloured("2.2", "1 0.5 0.25", "0.125 0.25 0.5");
  const std::string rgba = Coloured("2.3", "1 0.5 0.25 0.75", "0.125 0.25 0.5 1");
  const std::string drawn = "show: ok; ticks: ok; paint: ok, 3 polygons";
  const std::string none = "show: ok; ticks: ok; paint: ok, 0 polygons";
  const std::string as21 =
      "version 21, vertex (1 1 1 1), extra (0.125 0.125 0.125 1), 1 faces 0 corners; reported: '0.25' is not a valid "
      "integer value";
  const TextCase cases[] = {
      {"2.2 intact", rgb, "version 22, vertex (1 0.5 0.25 1), extra (0.125 0.25 0.5 1), 3 faces 9 corners", drawn},
      {"2.3 intact", rgba, "version 23, vertex (1 0.5 0.25 0.75), extra (0.125 0.25 0.5 1), 3 faces 9 corners", drawn},
      // A face line read for more channels than it gives takes its corner
      // count from a corner: the face is cut there, as any face whose count
      // is no number.
      {"a 2.1 model calling itself 2.3", ReplaceAll(k3do, "3DO 2.1", "3DO 2.3"),
       "version 23, vertex (0 0 0 0), extra (0 3 0 0), 1 faces 0 corners; reported: '2,2' is not a valid integer value",
       none},
      {"2.3 vertices with one intensity", Coloured("2.3", "0.5", "0.125 0.25 0.5 1"),
       "version 23, vertex (0.5 0 0 0), extra (0.125 0.25 0.5 1), 3 faces 9 corners", drawn},
      {"2.2 faces with four channels", Coloured("2.2", "1 1 1", "0.125 0.25 0.5 1"),
       "version 22, vertex (1 1 1 1), extra (0.125 0.25 0.5 1), 3 faces 2 corners; reported: Vertex Index is out of "
       "bounds: 3",
       none},
      {"2.3 cut inside a vertex's colour", CutAfter(rgba, "0.5 0.25 0 1 0.5"),
       "version 23, vertex (1 0.5 0 0), 0 faces 0 corners", none},
      {"2.3 cut inside a face's extra light", CutAfter(rgba, "4 3 3 0.125 0.25"),
       "version 23, vertex (1 0.5 0.25 0.75), extra (0.125 0.25 0 0), 1 faces 0 corners; reported: '' is not a valid "
       "integer value",
       none},
      {"colours no float holds", Coloured("2.3", "nan inf -1e39 1e-400", "1e309 -inf nan x"),
       "version 23, vertex (0 0 0 0), extra (0 0 0 0), 3 faces 9 corners", drawn},
      // An unknown version reads as 2.1, the game's own models' version.
      {"a version the reader does not know", ReplaceAll(rgb, "3DO 2.2", "3DO 9.9"), as21, none},
      {"a version of 100,000 digits", ReplaceAll(rgb, "3DO 2.2", "3DO 2." + kLongDigits), as21, none},
  };
  Check(cases, DescribeColoured);
}

}  // namespace
