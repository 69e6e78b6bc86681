/*
 * Feeds small model texts to the 3DO reader and checks the materials, meshes, faces, lights and
 * nodes that come out. Most tests go through LoadText, which writes the text to a temporary file,
 * loads it and returns the model together with the messages reported on the way. Malformed content
 * ends the reading with a message and a partial model, while a file that cannot be found or opened
 * throws, so the tests look for the two kinds of failure in different places. The last tests cover
 * list index errors and the cleaning of single lines.
 */
#include "model/Model3do.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Messages.h"
#include "core/TextScan.h"
#include "files/ResourceLookup.h"
#include "fixtures/TempDir.h"
#include "model/SectionReader.h"
#include "writers/GobWriter.h"
#include "writers/ModelTextWriter.h"

namespace {

// Loads a model from text, recording what the reader reported.
struct Loaded {
  std::unique_ptr<T3DO> Model;
  std::vector<std::string> Messages;
};

// Swaps in a message sink for the length of one load. A geoset of 0 asks for the first one, and
// the empty TResourcePaths suffices because the model is named by its full path.
Loaded LoadText(const std::string& text, std::int32_t geoset = 0) {
  TempDir dir;
  Loaded result;
  const TMessageSink previous =
      SetMessageSink([&](std::uint8_t, const std::string& message) { result.Messages.push_back(message); });
  result.Model = T3DO::CreateFromFile(dir.Write("model.3do", text), geoset, TResourcePaths{});
  // The sink holds a reference to the local result, so the previous one must be back before this
  // function returns.
  SetMessageSink(previous);
  return result;
}

std::vector<std::string> MeshNames(const T3DO& model) {
  std::vector<std::string> names;
  for (std::int32_t i = 0; i < model.Meshes.Count(); ++i) names.push_back(model.Meshes.GetItem(i)->Name);
  return names;
}

const Mesh3do kTriangle = {"tri", {"0 0 0", "1 0 0", "0 1 0"}, {"0 0", "8 0", "0 8"}, {"0 0x0000 4 3 3 0.5 3 0, 0 1, 1 2, 2"}};

TEST(ModelReader, ReadsMaterialsMeshesFacesAndNodes) {
  Model3do m;
  m.Materials = {"dflt.mat", "Face.MAT"};
  // The first face line reads as material 1, type 0x1F, geometry, light and texture modes 4 3 3,
  // extra light 0.25, then 3 corners, each a vertex index and a texture vertex index. The vertex
  // numbers "-.25" and "1e1" cover a missing leading digit and an exponent.
  m.Meshes = {{"Head", {"0.5 -.25 1e1", "1 2 3", "4 5 6", "7 8 9", "-1 -2 -3"}, {"0 0", "16 0", "16 32"},
               {"1 0x1F 4 3 3 0.250000 3 4, 0 1, 1 0, 2", "0 10 1 2 3 -.5 3 4, 99 3, 1 2, -1"}}};
  m.Nodes = {{"k_Head", 0, -1, "1 2 3", "10 20 30", "0.1 0.2 0.3"}};
  const Loaded loaded = LoadText(Build3do(m));
  const T3DO& model = *loaded.Model;
  // Trouble inside the text is reported as a message, not thrown, so an empty list is the sign
  // that the whole file was read.
  EXPECT_TRUE(loaded.Messages.empty());

  EXPECT_EQ(model.Materials, (std::vector<std::string>{"DFLT.MAT", "FACE.MAT"}));  // upper case, as every line
  ASSERT_EQ(model.Meshes.Count(), 1);
  const T3DOMesh& mesh = *model.Meshes.GetItem(0);
  EXPECT_EQ(mesh.Name, "HEAD");
  ASSERT_EQ(mesh.Vertices().Count(), 5);
  EXPECT_EQ(mesh.Vertices().GetItem(0)->Y, -0.25);
  EXPECT_EQ(mesh.Vertices().GetItem(0)->Z, 10.0);

  ASSERT_EQ(mesh.Faces.Count(), 2);
  const T3DOFace& face = *mesh.Faces.GetItem(0);
  EXPECT_EQ(face.Material, 1);
  EXPECT_EQ(face.FaceType, 0x1Fu);
  EXPECT_EQ(face.GeoMode, 4);
  EXPECT_EQ(face.LightMode, 3);
  EXPECT_EQ(face.TexMode, 3);
  EXPECT_EQ(face.ExtraLight, 0.25f);
  // Corners "4, 0  1, 1  0, 2": pool vertices 4, 1, 0 with texture vertices 0, 1, 2.
  ASSERT_EQ(face.Vertices.Count(), 3);
  // Compares addresses, not coordinates: a face points at the mesh's own vertices, so posing a
  // vertex moves it in every face that shares it.
  EXPECT_EQ(face.Vertices.GetItem(0), mesh.Vertices().GetItem(4));
  EXPECT_EQ(face.Vertices.GetItem(1), mesh.Vertices().GetItem(1));
  EXPECT_EQ(face.Vertices.GetItem(2), mesh.Vertices().GetItem(0));
  EXPECT_EQ(face.TXVertices.GetItem(1)->U, 16.0f);
  EXPECT_EQ(face.TXVertices.GetItem(2)->V, 32.0f);

  // Texture vertex indices outside the list keep (0, 0).
  const T3DOFace& second = *mesh.Faces.GetItem(1);
  EXPECT_EQ(second.FaceType, 0x10u);  // "10" read as hexadecimal
  EXPECT_EQ(second.ExtraLight, -0.5f);
  EXPECT_EQ(second.TXVertices.GetItem(0)->U, 0.0f);
  EXPECT_EQ(second.TXVertices.GetItem(2)->V, 0.0f);
  // The middle corner names texture vertex 1, which exists, so the bad indices 99 and -1 around it
  // must not disturb it.
  EXPECT_EQ(second.TXVertices.GetItem(1)->U, 16.0f);

  ASSERT_EQ(model.Nodes.Count(), 1);
  const T3DOHNode& node = *model.Nodes.GetItem(0);
  EXPECT_EQ(node.Name, "K_HEAD");
  EXPECT_EQ(node.MeshIndex, 0);
  EXPECT_EQ(node.Parent, -1);
  EXPECT_EQ(node.Child, -1);
  EXPECT_EQ(node.BaseX, 1.0);
  EXPECT_EQ(node.BaseYaw, 20.0);
  // Equal to the double literal, which a value narrowed to float would not be.
  EXPECT_EQ(node.PivotZ, 0.3);
  EXPECT_EQ(node.X, node.BaseX);  // posed after reading
  EXPECT_EQ(node.Roll, node.BaseRoll);
}

// The light a model's file gives: 2.1's vertex intensity and face extra light
// in all three channels; 2.2's colours (RGB) and 2.3's (RGBA), three or four
// floats of extra light before the corner count; the mesh's modes and its
// vertex normals, which a file may list fewer of than it has vertices.
TEST(ModelReader, VersionsLightModesAndNormals) {
  // Builds a complete file with one mesh around the parts that vary. The vertex light ends both
  // vertex lines, and the extra light sits just before the corner count 2. The normals are
  // followed directly by FACES, so each normal line must bring its own line feed; an empty string
  // leaves the heading with no entries.
  const auto text = [](const char* version, const char* vertexLight, const char* extra, const char* normals) {
    return std::string("SECTION: HEADER\n3DO ") + version +
           "\nSECTION: GEOMETRYDEF\nRADIUS 1\nINSERT OFFSET 0 0 0\nGEOSETS 1\nGEOSET 0\nMESHES 1\nMESH 0\nNAME m\n"
           "RADIUS 1\nGEOMETRYMODE 3\nLIGHTINGMODE 2\nTEXTUREMODE 0\nVERTICES 2\n0: 0 0 0 " + vertexLight +
           "\n1: 1 0 0 " + vertexLight + "\nTEXTURE VERTICES 0\nVERTEX NORMALS\n" + normals + "FACES 1\n0: 0 0x1 4 3 3 " +
           extra + " 2 0,0 1,0\nFACE NORMALS\n0: 0 0 1\nSECTION: HIERARCHYDEF\nHIERARCHY NODES 1\n"
           "0: 0x0 0x1 0 -1 -1 -1 0 0 0 0 0 0 0 0 0 0 root\n";
  };
  // Alpha is 1 wherever the file gives none: 2.1's single 0.75 becomes (0.75, 0.75, 0.75, 1), and
  // only 2.3 supplies a fourth number.
  const struct {
    const char* label;
    std::string text;
    std::int32_t version;
    TModelLight vertex, extra;
    TModelNormal second;  // vertex 1's normal
  } cases[] = {
      {"2.1", text("2.1", "0.75", "0.5", "0: 0 0 1\n1: 0 1 0\n"), 21, {0.75f, 0.75f, 0.75f, 1}, {0.5f, 0.5f, 0.5f, 1}, {0, 1, 0}},
      {"2.2", text("2.2", "1 0.5 0.25", "0.125 0.25 0.5", "0: 0 0 1\n1: 1 0 0\n"), 22, {1, 0.5f, 0.25f, 1}, {0.125f, 0.25f, 0.5f, 1}, {1, 0, 0}},
      {"2.3", text("2.3", "1 0.5 0.25 0.5", "0.125 0.25 0.5 0.75", ""), 23, {1, 0.5f, 0.25f, 0.5f}, {0.125f, 0.25f, 0.5f, 0.75f}, {0, 0, 0}},
      {"fewer normals than vertices", text("2.1", "1", "0", "0: 0 0 1\n"), 21, {1, 1, 1, 1}, {0, 0, 0, 1}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const Loaded loaded = LoadText(c.text);
    // The streamed part is evaluated only when the check fails, that is when there is a message,
    // so front() is not called on an empty list.
    EXPECT_TRUE(loaded.Messages.empty()) << loaded.Messages.front();
    const T3DO& model = *loaded.Model;
    EXPECT_EQ(model.Version, c.version);
    ASSERT_EQ(model.Meshes.Count(), 1);
    const T3DOMesh& mesh = *model.Meshes.GetItem(0);
    EXPECT_EQ(mesh.GeometryMode, 3);
    EXPECT_EQ(mesh.LightingMode, 2);
    EXPECT_EQ(mesh.TextureMode, 0);
    ASSERT_EQ(mesh.VertexLights.size(), 2u);
    const TModelLight& v = mesh.VertexLights[1];
    // Copied into vectors so that one comparison covers all four channels and a failure prints
    // them together.
    EXPECT_EQ(std::vector<float>({v.R, v.G, v.B, v.A}), std::vector<float>({c.vertex.R, c.vertex.G, c.vertex.B, c.vertex.A}));
    ASSERT_EQ(mesh.Faces.Count(), 1);
    const T3DOFace& face = *mesh.Faces.GetItem(0);
    const TModelLight& e = face.Extra;
    EXPECT_EQ(std::vector<float>({e.R, e.G, e.B, e.A}), std::vector<float>({c.extra.R, c.extra.G, c.extra.B, c.extra.A}));
    // ExtraLight carries the first channel alone: for the 2.2 case it is 0.125 out of (0.125,
    // 0.25, 0.5).
    EXPECT_EQ(face.ExtraLight, c.extra.R);
    // Corners keeps the vertex indices as numbers, in the order of the face line "2 0,0 1,0".
    EXPECT_EQ(face.Corners, (std::vector<std::int32_t>{0, 1}));
    // The list is as long as the vertex list, not as the normals in the file: with one normal or
    // none it still has 2 entries, and those without a line stay (0, 0, 0).
    ASSERT_EQ(mesh.VertexNormals.size(), 2u);
    const TModelNormal& n = mesh.VertexNormals[1];
    EXPECT_EQ(std::vector<float>({n.X, n.Y, n.Z}), std::vector<float>({c.second.X, c.second.Y, c.second.Z}));
  }
}

TEST(ModelReader, CommentsBlankLinesAndCase) {
  const std::string text =
      "# comment\n\n   \t\n"
      "section: modelresource   # materials\n"
      "  materials 1 # count\n"
      "   0:   a.mat\n"
      "section: geometrydef\n"
      "radius 1\ninsert offset 0 0 0\ngeosets 1\ngeoset 0\nmeshes 1\n"
      "mesh 0\nname m\n  VERTICES 4   # count\n"
      "0: 0 0 0\n# a comment line among the vertices\n1: 1 0 0\n2: 0 1 0\n3: 1 1 0\n"
      "texture vertices 0\nfaces 0\n"
      "SECTION: HIERARCHYDEF\nhierarchy nodes 1\n0: 0x0 0x1 0 -1 -1 -1 0 0 0 0 0 0 0 0 0 0 root\n";
  const Loaded loaded = LoadText(text);
  EXPECT_EQ(loaded.Model->Materials, std::vector<std::string>{"A.MAT"});
  ASSERT_EQ(loaded.Model->Meshes.Count(), 1);
  // The comment line between vertices 0 and 1 does not use up the count; if it did, the fourth
  // vertex would be lost.
  EXPECT_EQ(loaded.Model->Meshes.GetItem(0)->Vertices().Count(), 4);
  ASSERT_EQ(loaded.Model->Nodes.Count(), 1);
  EXPECT_EQ(loaded.Model->Nodes.GetItem(0)->Name, "ROOT");
}

// Each geoset holds one mesh with a name of its own, so the mesh names tell which geoset was read.
std::string TwoGeosets() {
  return "SECTION: GEOMETRYDEF\nRADIUS 1\nINSERT OFFSET 0 0 0\nGEOSETS 2\n"
         "GEOSET 0\nMESHES 1\nMESH 0\nNAME zero\nVERTICES 0\nTEXTURE VERTICES 0\nFACES 0\n"
         "GEOSET 1\nMESHES 1\nMESH 0\nNAME one\nVERTICES 0\nTEXTURE VERTICES 0\nFACES 0\n"
         "SECTION: HIERARCHYDEF\nHIERARCHY NODES 1\n0: 0 0 -1 -1 -1 -1 0 0 0 0 0 0 0 0 0 0 n\n";
}

TEST(ModelReader, GeosetChoice) {
  // A request past the end falls back to the last geoset: 5 with GEOSETS 2 becomes 2 - 1 = 1. A
  // negative request is not adjusted and matches none.
  const std::pair<std::int32_t, std::vector<std::string>> cases[] = {
      {0, {"ZERO"}}, {1, {"ONE"}}, {5, {"ONE"}}, {-1, {}},
  };
  for (const auto& [geoset, meshes] : cases) {
    const Loaded loaded = LoadText(TwoGeosets(), geoset);
    EXPECT_EQ(MeshNames(*loaded.Model), meshes) << "geoset " << geoset;
    EXPECT_EQ(loaded.Model->Nodes.Count(), 1) << "geoset " << geoset;  // the hierarchy is read either way
  }
}

TEST(ModelReader, TheLowestGeosetCountMatchesNoGeoset) {
  // GEOSETS of the lowest integer asks for geoset -2147483649, which no
  // GEOSET line can name.
  const Loaded loaded = LoadText(
      "SECTION: GEOMETRYDEF\nR\nINSERT OFFSET 0 0 0\nGEOSETS $80000000\nGEOSET $7FFFFFFF\nMESHES 1\n"
      "MESH 0\nNAME m\nVERTICES 0\nTEXTURE VERTICES 0\nFACES 0\n");
  // Taking 1 from the count in 32 bits would wrap to $7FFFFFFF, the very geoset this file names,
  // and its mesh would be read.
  EXPECT_EQ(loaded.Model->Meshes.Count(), 0);
}

TEST(ModelReader, ErrorsEndTheReadingAndKeepTheModelSoFar) {
  struct Case {
    const char* label;
    std::vector<std::string> faces;
    std::string message;
    std::int32_t faceCount;
    std::int32_t cornersOfLast;
  } const cases[] = {
      {"corner naming a missing vertex", {"0 0x0 4 3 3 0 3 0,0 1,0 2,0", "0 0x0 4 3 3 0 3 0,0 99,0 1,0"},
       "Vertex Index is out of bounds: 99", 2, 1},
      {"corner count that is no number", {"0 0x0 4 3 3 0 x 0,0 1,0 2,0"}, "'X' is not a valid integer value", 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Model3do m;
    // The second mesh and the node are well formed; they are there to show that nothing after the
    // bad face is read.
    m.Meshes = {{"m", {"0 0 0", "1 0 0", "0 1 0"}, {}, c.faces}, {"never", {"0 0 0"}, {}, {}}};
    m.Nodes = {{"n", 0}};
    const Loaded loaded = LoadText(Build3do(m));
    EXPECT_EQ(loaded.Messages, std::vector<std::string>{c.message});
    ASSERT_EQ(loaded.Model->Meshes.Count(), 1);  // the second mesh is never read
    const T3DOMesh& mesh = *loaded.Model->Meshes.GetItem(0);
    // A face joins the mesh before its corners are read, so the failing face is counted. In the
    // first case it keeps corner 0 and stops at 99, leaving 1 corner; in the second the count
    // itself fails, leaving none. The assertion also keeps the index below within the list.
    ASSERT_EQ(mesh.Faces.Count(), c.faceCount);
    EXPECT_EQ(mesh.Faces.GetItem(c.faceCount - 1)->Vertices.Count(), c.cornersOfLast);
    EXPECT_EQ(loaded.Model->Nodes.Count(), 0);
  }
}

TEST(ModelReader, SectionEdges) {
  // MODELRESOURCE announcing 3 but ended after one.
  EXPECT_EQ(LoadText("SECTION: MODELRESOURCE\nMATERIALS 3\n0: a.mat\nEND\n1: b.mat\n").Model->Materials,
            std::vector<std::string>{"A.MAT"});
  // A file that ends right after a section's header has nothing of it.
  EXPECT_EQ(LoadText("SECTION: HIERARCHYDEF\n").Model->Nodes.Count(), 0);
  // MESHES 0: no meshes, but the nodes are read.
  const Loaded noMeshes = LoadText(
      "SECTION: GEOMETRYDEF\nR\nINSERT OFFSET 0 0 0\nGEOSETS 1\nGEOSET 0\nMESHES 0\n"
      "SECTION: HIERARCHYDEF\nHIERARCHY NODES 1\n0: 0 0 -1 -1 -1 -1 0 0 0 0 0 0 0 0 0 0 n\n");
  // The hierarchy must not depend on there being meshes: the node here names mesh -1.
  EXPECT_EQ(noMeshes.Model->Meshes.Count(), 0);
  EXPECT_EQ(noMeshes.Model->Nodes.Count(), 1);
  // Unknown sections are skipped; a section that occurs twice is read twice.
  EXPECT_EQ(LoadText("SECTION: FOO\nMATERIALS 9\nSECTION: MODELRESOURCE\nMATERIALS 1\n0: a.mat\n"
                     "SECTION: MODELRESOURCE\nMATERIALS 1\n0: b.mat\n")
                .Model->Materials,
            (std::vector<std::string>{"A.MAT", "B.MAT"}));
  // A count line without its keyword counts 0.
  EXPECT_EQ(LoadText("SECTION: HIERARCHYDEF\nNODES 3\n0: 0 0 -1 -1 -1 -1 0 0 0 0 0 0 0 0 0 0 n\n").Model->Nodes.Count(), 0);
}

// Each count is an upper limit, and reading stops when the lines or corners run out. Reserving or
// filling by the stated 2000000000 would exhaust memory or leave invented entries.
TEST(ModelReader, CountsLargerThanTheFileMakeNothingOutOfNothing) {
  const Loaded loaded = LoadText(
      "SECTION: MODELRESOURCE\nMATERIALS 2000000000\n0: a.mat\n"
      "SECTION: GEOMETRYDEF\nR\nINSERT OFFSET 0 0 0\nGEOSETS 1\nGEOSET 0\nMESHES 2000000000\n"
      "MESH 0\nNAME m\nVERTICES 2000000000\n0: 1 2 3\n");
  EXPECT_EQ(loaded.Model->Materials.size(), 2u);  // the second "material" is the next section's header line
  // The header line that was taken as a material still opens its section, or there would be no
  // mesh.
  ASSERT_EQ(loaded.Model->Meshes.Count(), 1);
  EXPECT_EQ(loaded.Model->Meshes.GetItem(0)->Vertices().Count(), 1);

  const Loaded nodes = LoadText("SECTION: HIERARCHYDEF\nHIERARCHY NODES 2000000000\n0: 0 0 -1 -1 -1 -1 0 0 0 0 0 0 0 0 0 0 n\n");
  EXPECT_EQ(nodes.Model->Nodes.Count(), 1);

  Model3do m;
  m.Meshes = {{"m", {"0 0 0", "1 0 0"}, {}, {"0 0x0 4 3 3 0 2000000000 0,0 1,0"}}};
  const Loaded corners = LoadText(Build3do(m));
  // The face line announces 2000000000 corners but holds two pairs, and only those become corners.
  EXPECT_EQ(corners.Model->Meshes.GetItem(0)->Faces.GetItem(0)->Vertices.Count(), 2);
}

TEST(ModelReader, OpensContainerPathsAndBareNames) {
  TempDir dir;
  Model3do m;
  m.Meshes = {kTriangle};
  m.Nodes = {{"n", 0}};
  const std::string gob = dir.Write("res.gob", BuildGob({{"3do\\ky.3do", Build3do(m)}}));
  // The part before ">" names the archive on disk and the part after it the entry inside.
  auto fromArchive = T3DO::CreateFromFile(gob + ">3do\\ky.3do", 0, TResourcePaths{});
  EXPECT_EQ(fromArchive->Meshes.Count(), 1);
  // An absent entry throws instead of giving an empty model with a message, so callers must handle
  // both.
  EXPECT_THROW(T3DO::CreateFromFile(gob + ">3do\\none.3do", 0, TResourcePaths{}), Exception);
  EXPECT_THROW(T3DO::CreateFromFile(dir.Path("missing.3do"), 0, TResourcePaths{}), EInOutError);
  EXPECT_THROW(T3DO::CreateFromFile("nowhere-at-all.3do", 0, TResourcePaths{}), Exception);  // a bare name goes to LocateResource
  // Lets go of the archive opened above before dir, which holds res.gob, leaves scope.
  CloseAllContainers();
}

TEST(ModelLists, GetItemMessages) {
  T3DO model;
  // The calls are wrapped in functions so that each one throws inside the try block below, not
  // while the table is built.
  const std::pair<std::function<void()>, std::string> cases[] = {
      {[&] { model.Meshes.GetItem(0); }, "3DO Mesh Index is out of bounds: 0"},
      {[&] { model.Nodes.GetItem(-1); }, "3DO Node Index is out of bounds: -1"},
      {[&] { model.NewMesh()->Faces.GetItem(2); }, "3DO Face Index is out of bounds: 2"},
  };
  for (const auto& [call, message] : cases) {
    try {
      call();
      ADD_FAILURE() << message;
    } catch (const EListError& e) {
      EXPECT_EQ(e.Message, message);
    }
  }
}

TEST(SectionLines, CleanLineAndStrictInt) {
  // The line is reused from one call to the next: what it held before is gone.
  const auto clean = [](const std::string& raw) {
    std::string line = "STALE TEXT OF THE LAST LINE";
    CleanLineInto(raw, line);
    return line;
  };
  EXPECT_EQ(clean("  VERTICES 4   # count"), "VERTICES 4");
  // Control characters count as blanks at both ends, including the carriage return left by a CR LF
  // line ending; the space inside the name line stays.
  EXPECT_EQ(clean("\t\x01mesh name k_head\r"), "MESH NAME K_HEAD");
  EXPECT_EQ(clean("# only a comment"), "");
  EXPECT_EQ(StrictInt("42"), 42);
  // A leading "$" marks hexadecimal, so "$10" is 16 and not 10.
  EXPECT_EQ(StrictInt("$10"), 16);
  EXPECT_THROW(StrictInt(""), EConvertError);
  // The whole text has to be an integer: "4.0" is refused, not cut to 4.
  EXPECT_THROW(StrictInt("4.0"), EConvertError);
}

}  // namespace
