// The game's look's light at a model's corners, one case per lighting mode,
// with a light of known direction: the lower of the mesh's and the face's
// mode, the ambient floor, the extra light, the vertex's own light and
// colour, and the vertex normal turned by the pose.
#include "render/GameLight.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fixtures/TempDir.h"
#include "model/Model3do.h"

namespace {

// One mesh (lighting mode `meshMode`) of one triangle in the xy plane
// (facing +z), whose vertices have light `vertexLight` and the normal
// `normal`; the face has lighting mode `faceMode` and extra light `extra`;
// the mesh's node turns it by `yaw`.
std::unique_ptr<T3DO> Triangle(const char* version, int meshMode, int faceMode, const std::string& vertexLight,
                               const std::string& extra, const char* normal, int yaw = 0) {
  std::string text = std::string("SECTION: HEADER\n3DO ") + version +
                     "\nSECTION: GEOMETRYDEF\nRADIUS 1\nINSERT OFFSET 0 0 0\nGEOSETS 1\nGEOSET 0\nMESHES 1\nMESH 0\n"
                     "NAME m\nRADIUS 1\nGEOMETRYMODE 4\nLIGHTINGMODE " + std::to_string(meshMode) + "\nTEXTUREMODE 0\n"
                     "VERTICES 3\n";
  for (const char* at : {"0 0 0", "1 0 0", "0 1 0"}) text += std::string("0: ") + at + " " + vertexLight + "\n";
  text += "TEXTURE VERTICES 0\nVERTEX NORMALS\n";
  for (int i = 0; i < 3; ++i) text += std::to_string(i) + ": " + normal + "\n";
  text += "FACES 1\n0: -1 0x0 4 " + std::to_string(faceMode) + " 0 " + extra + " 3 0,0 1,0 2,0\n";
  text += "SECTION: HIERARCHYDEF\nHIERARCHY NODES 1\n0: 0x0 0x1 0 -1 -1 -1 0 0 0 0 0 " + std::to_string(yaw) +
          " 0 0 0 0 root\n";
  TempDir dir;
  return T3DO::CreateFromFile(dir.Write("t.3do", text), 0, TResourcePaths{});
}

TEST(GameLight, EachLightingModeLightsTheCornersAsTheGameDoes) {
  TGameLight light;  // ambient 0.35, strength 0.65
  light.Direction = {0, 0.6, 0.8};
  const struct {
    const char* label;
    std::unique_ptr<T3DO> model;
    TLightColour want;
  } cases[] = {
      {"fully lit", Triangle("2.1", 3, 0, "0", "0", "0 0 1"), {1, 1, 1}},
      {"not lit: the extra light", Triangle("2.1", 3, 1, "0.9", "0.5", "0 0 1"), {0.5f, 0.5f, 0.5f}},
      {"not lit: never below the ambient", Triangle("2.1", 3, 1, "0.9", "0.1", "0 0 1"), {0.35f, 0.35f, 0.35f}},
      {"the mesh's lower mode wins", Triangle("2.1", 1, 3, "0.9", "0.5", "0 0 1"), {0.5f, 0.5f, 0.5f}},
      // 0.35 (the extra light's floor) + 0.65 x 0.8 (the face towards the light)
      {"diffuse: the face's normal", Triangle("2.1", 3, 2, "0.9", "0.1", "1 0 0"), {0.87f, 0.87f, 0.87f}},
      // 0.5 + 0.25, and a normal across the light
      {"Gouraud: the vertex's light and the extra light", Triangle("2.1", 3, 3, "0.5", "0.25", "1 0 0"), {0.75f, 0.75f, 0.75f}},
      // 0.75 + 0.65 x 0.6, clamped
      {"Gouraud: the vertex's normal", Triangle("2.1", 3, 3, "0.5", "0.25", "0 1 0"), {1, 1, 1}},
      // the node's yaw turns (0, 1, 0) to (-1, 0, 0), across the light
      {"Gouraud: the normal turned by the pose", Triangle("2.1", 3, 3, "0.5", "0.25", "0 1 0", 90), {0.75f, 0.75f, 0.75f}},
      {"Gouraud: a 2.2 model's colours", Triangle("2.2", 3, 3, "1 0.5 0", "0 0.25 0.1", "1 0 0"), {1, 0.75f, 0.35f}},
      {"Gouraud: clamped below", Triangle("2.1", 3, 3, "-2", "0", "1 0 0"), {0.35f, 0.35f, 0.35f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const T3DOMesh& mesh = *c.model->Meshes.GetItem(0);
    const T3DOFace& face = *mesh.Faces.GetItem(0);
    const TVector3 normal = PosedFaceNormal(face);
    EXPECT_NEAR(normal.Z, 1, 1e-12);  // a yaw keeps the triangle facing +z
    for (std::int32_t k = 0; k < 3; ++k) {
      const TLightColour got = CornerLight(mesh, face, k, normal, light);
      EXPECT_NEAR(got.R, c.want.R, 1e-6) << "corner " << k;
      EXPECT_NEAR(got.G, c.want.G, 1e-6) << "corner " << k;
      EXPECT_NEAR(got.B, c.want.B, 1e-6) << "corner " << k;
    }
  }
}

TEST(GameLight, TheModesAreTheLowerOfTheMeshsAndTheFaces) {
  const std::unique_ptr<T3DO> model = Triangle("2.1", 2, 3, "0", "0", "0 0 1");
  const T3DOMesh& mesh = *model->Meshes.GetItem(0);
  EXPECT_EQ(FaceLightingMode(mesh, *mesh.Faces.GetItem(0)), kDiffuse);
  EXPECT_EQ(FaceGeometryMode(mesh, *mesh.Faces.GetItem(0)), kGeometryTextured);
}

}  // namespace
