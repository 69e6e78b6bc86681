#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "files/ResourceLookup.h"
#include "fixtures/TempDir.h"
#include "model/Model3do.h"
#include "render/FakeGLLibrary.h"
#include "render/Renderer.h"
#include "writers/GobWriter.h"
#include "writers/MatWriter.h"
#include "writers/ModelTextWriter.h"

namespace {

#ifdef _WIN32
const std::string kCreateContext = "wglCreateContext wglMakeCurrent ";
const std::string kMakeCurrent = "wglMakeCurrent ";
#else
const std::string kCreateContext = "glXCreateContext glXMakeCurrent ";
const std::string kMakeCurrent = "glXMakeCurrent ";
#endif

// The renderer against the recording GL library, on a window whose viewport
// starts at 800 x 600; materials come from an archive of the test's own.
class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetOpenGLLibraryNames(FAKE_GL, FAKE_GLU);
    ASSERT_TRUE(LoadOpenGL());
    ASSERT_TRUE(gl_.Loaded());
    ASSERT_TRUE(glu_.Loaded());
    gl_.SetViewport(0, 0, 800, 600);
    gl_.Clear();
    glu_.Clear();

    CloseAllContainers();
    paths_.GameGobPath = dir_.Write("Res2.gob", BuildGob({{"mat\\tall.mat", BuildTextureMat(32, 64, std::string(2048, '\1'))},
                                                   {"mat\\red.mat", BuildColourMat(6)},
                                                   {"mat\\bad.mat", "NOT A MAT"}}));
  }
  void TearDown() override {
    CloseAllContainers();
  }

  std::unique_ptr<TOGLRenderer> MakeRenderer() {
    auto renderer = std::make_unique<TOGLRenderer>(std::make_unique<RecordingTarget>(gl_));
    gl_.Clear();
    return renderer;
  }

  // Mesh 0: a triangle with the tall texture, one with material -1, one with
  // material 3 (one past the last); mesh 1 is named by no node.
  std::unique_ptr<T3DO> LoadModel() {
    Model3do model;
    model.Materials = {"tall.mat", "red.mat", "bad.mat"};
    model.Meshes = {{"body",
                     {"0 0 0", "1 0 0", "0 0 1"},
                     {"0 0", "16 32", "32 64"},
                     {"0 0x0000 4 3 3 0.0 3 0,0 1,1 2,2", "-1 0x0000 4 3 3 0.0 3 0,1 1,1 2,1",
                      "3 0x0000 4 3 3 0.0 3 0,1 1,1 2,1"}},
                    {"unused", {"5 5 5"}, {}, {}}};
    model.Nodes = {{"root", 0, -1}, {"empty", -1, 0}};
    return T3DO::CreateFromFile(dir_.Write("model.3do", Build3do(model)), 0, paths_);
  }

  TempDir dir_;
  TResourcePaths paths_;
  FakeGLLibrary gl_{FAKE_GL};
  FakeGLLibrary glu_{FAKE_GLU};
};

TEST_F(RendererTest, ConstructionSetsUpTheContextAndTheFixedState) {
  TOGLRenderer renderer(std::make_unique<RecordingTarget>(gl_));
  EXPECT_EQ(gl_.Calls(), "GetDC ChoosePixelFormat " + kCreateContext +
                             "SwapBuffers glEnable(2884) glCullFace(1029) glFrontFace(2305) glEnable(2929) "
                             "glShadeModel(7424) glColor3ub(255,255,255) glPolygonMode(1028,6914) glEnable(3553) "
                             "glTexEnvf(8960,8704,8448) glHint glPixelStorei(3317,1) glGetIntegerv(2978) ");
  EXPECT_NEAR(renderer.AspectFactor, 85.0 * 800 / 600, 1e-12);  // 113.33...
  EXPECT_EQ(renderer.TexScaleU, 1.0);
  EXPECT_EQ(renderer.TexScaleV, 1.0);
  EXPECT_TRUE(renderer.Textures.empty());
  EXPECT_NE(renderer.RC, nullptr);
}

TEST_F(RendererTest, ViewListAndResize) {
  auto renderer = MakeRenderer();
  renderer->BuildViewList();
  EXPECT_EQ(gl_.Calls(),
            "glNewList(1,4864) glClearColor(0,0,0,1) glClear(16640) glMatrixMode(5889) glLoadIdentity "
            "glMatrixMode(5888) glLoadIdentity glGetIntegerv(2978) glEndList ");
  EXPECT_EQ(glu_.Calls(), "gluPerspective(85,1.33333333,0.01,1000) ");

  gl_.Clear();
  renderer->Resize(10, 20, 300, 100);
  EXPECT_EQ(gl_.Calls(), "glViewport(10,20,300,100) glGetIntegerv(2978) ");
  EXPECT_DOUBLE_EQ(renderer->AspectFactor, 255.0);
  // A viewport of height 0 leaves the factor, and the next list, as they were.
  renderer->Resize(0, 0, 640, 0);
  EXPECT_DOUBLE_EQ(renderer->AspectFactor, 255.0);
  glu_.Clear();
  renderer->BuildViewList();
  EXPECT_EQ(glu_.Calls(), "gluPerspective(85,3,0.01,1000) ");
}

TEST_F(RendererTest, CameraOrbitsTheOrigin) {
  auto renderer = MakeRenderer();
  struct Case {
    double pitch, yaw, distance, x, y, z;
  } const cases[] = {
      {0, 0, 2.5, 0, 2.5, 0},   {90, 0, 2.5, 0, 0, -2.5},  {0, 90, 2.5, 2.5, 0, 0},
      {0, 180, 1, 0, -1, 0},    {45, 0, 2, 0, std::sqrt(2.0), -std::sqrt(2.0)},
      {360, 360, 3, 0, 3, 0},   {30, 60, 1, 0.75, std::sqrt(3.0) / 4, -0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pitch) + " " + std::to_string(c.yaw));
    renderer->SetCamera(c.pitch, c.yaw, c.distance);
    EXPECT_NEAR(renderer->CameraPos.X, c.x, 1e-12);
    EXPECT_NEAR(renderer->CameraPos.Y, c.y, 1e-12);
    EXPECT_NEAR(renderer->CameraPos.Z, c.z, 1e-12);
    EXPECT_EQ(renderer->ViewPitch, c.pitch);
    EXPECT_EQ(renderer->ViewYaw, 180 - c.yaw);
  }
}

TEST_F(RendererTest, TexturesPerMaterialAndTheirSelection) {
  auto renderer = MakeRenderer();
  renderer->LoadTextures({"tall.mat", "red.mat", "bad.mat", "missing.mat"}, paths_);
  ASSERT_EQ(renderer->Textures.size(), 4u);
  EXPECT_EQ(renderer->Textures[0].first, "tall.mat");
  EXPECT_EQ(renderer->Textures[3].first, "missing.mat");
  const GLuint tall = renderer->Textures[0].second->TextureName;
  EXPECT_NE(tall, 0u);
  EXPECT_EQ(renderer->Textures[2].second->TextureName, 0u);

  struct Case {
    std::int32_t index;
    GLuint bound;
    double u, v;
  } const cases[] = {{0, tall, 1.0 / 32, 1.0 / 64}, {1, renderer->Textures[1].second->TextureName, 1.0 / 64, 1.0 / 64},
                     {2, 0, 1, 1},  // unreadable: no texture, no division by its size of 0
                     {3, 0, 1, 1},  {-1, 0, 1, 1}, {4, 0, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    renderer->SelectTexture(0);  // scales away from 1 first
    gl_.Clear();
    renderer->SelectTexture(c.index);
    EXPECT_EQ(gl_.Calls(), "glBindTexture(3553," + std::to_string(c.bound) + ") ");
    EXPECT_EQ(renderer->TexScaleU, c.u);
    EXPECT_EQ(renderer->TexScaleV, c.v);
  }

  // Loading again releases the old textures in index order first.
  gl_.Clear();
  renderer->LoadTextures({"red.mat"}, paths_);
  EXPECT_EQ(gl_.Calls().find("glBindTexture(3553,0) glDeleteTextures(1," + std::to_string(tall) + ")"), 0u);
  EXPECT_EQ(renderer->Textures.size(), 1u);
  renderer->ClearTextures();
  EXPECT_TRUE(renderer->Textures.empty());
}

// The flat look: each mesh made once into arrays in its own coordinates,
// its faces as triangles grouped by texture; every frame then draws each
// node's mesh under the node's placement, a draw a texture, and sends no
// vertex of its own. New textures (a new character's) make the arrays again.
TEST_F(RendererTest, DrawModelDrawsEachMeshsArraysUnderItsNodesPlacement) {
  auto renderer = MakeRenderer();
  const std::unique_ptr<T3DO> model = LoadModel();
  renderer->LoadTextures(model->Materials, paths_);
  const std::string tall = std::to_string(renderer->Textures[0].second->TextureName);
  renderer->SetCamera(30, 60, 2);
  const std::string view = kMakeCurrent + "glCallList(1) glRotated(-90,1,0,0) glRotated(-30,1,0,0) "
                           "glRotated(-120,0,0,1) glTranslated(" +
                           [&] {
                             char text[96];
                             std::snprintf(text, sizeof text, "%.9g,%.9g,%.9g", -renderer->CameraPos.X,
                                           -renderer->CameraPos.Y, -renderer->CameraPos.Z);
                             return std::string(text);
                           }() + ") ";

  gl_.Clear();
  renderer->DrawModel(nullptr);
  EXPECT_EQ(gl_.Calls(), view + "glFinish SwapBuffers ");

  // The recording library offers no buffer objects: the arrays are the
  // renderer's own, set once a frame.
  const std::string frame =
      view + "glInterleavedArrays(10791,0) glPushMatrix glMultMatrixd(1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1) "
             // texels over the texture's size: (16, 32) of 32 x 64 is (0.5, 0.5)
             "glBindTexture(3553," + tall + ") glDrawArrays(4,0,3)[0,0,0,0,0 0.5,0.5,1,0,0 1,1,0,0,1] "
             // material -1 and one past the last: no texture, texels unscaled, one draw for both
             "glBindTexture(3553,0) "
             "glDrawArrays(4,3,6)[16,32,0,0,0 16,32,1,0,0 16,32,0,0,1 16,32,0,0,0 16,32,1,0,0 16,32,0,0,1] "
             // the mesh no node names is not drawn
             "glPopMatrix glDisableClientState(32884) glDisableClientState(32888) glFinish SwapBuffers ";
  for (int settled = 0; settled < 2; ++settled) {
    gl_.Clear();
    renderer->DrawModel(model.get());
    EXPECT_EQ(gl_.Calls(), frame);
  }
  EXPECT_EQ(gl_.Calls().find("glBegin"), std::string::npos);

  // New textures of other sizes (64 x 64): the coordinates follow them.
  renderer->LoadTextures({"red.mat"}, paths_);
  gl_.Clear();
  renderer->DrawModel(model.get());
  EXPECT_NE(gl_.Calls().find("glDrawArrays(4,0,3)[0,0,0,0,0 0.25,0.5,1,0,0 0.5,1,0,0,1]"), std::string::npos)
      << gl_.Calls();
}

// Each mesh is drawn under the placement the pose gives its node: a
// vertex its arrays hold in the mesh's coordinates lands where ComputePose
// puts it, through a chain of nodes with offsets, turns and a pivot.
TEST_F(RendererTest, EachMeshIsPlacedWhereThePosePutsItsVertices) {
  auto renderer = MakeRenderer();
  Model3do text;
  const std::vector<std::string> corners = {"0.5 0 0", "0 1 0.25", "-0.75 0.5 2"};
  const std::string face = "-1 0x0000 4 3 3 0.0 3 0,0 1,0 2,0";
  text.Meshes = {{"hips", corners, {"0 0"}, {face}}, {"leg", corners, {"0 0"}, {face}}};
  text.Nodes = {{"root", 0, -1, "1 2 3", "10 90 0", "0 0 0"}, {"knee", 1, 0, "0 -0.5 -1", "30 -20 45", "0.1 0.2 0.3"}};
  const auto model = T3DO::CreateFromFile(dir_.Write("chain.3do", Build3do(text)), 0, paths_);
  gl_.Clear();
  renderer->DrawModel(model.get());
  std::string calls = gl_.Calls();
  for (std::int32_t m = 0; m < 2; ++m) {
    SCOPED_TRACE(m);
    const std::size_t at = calls.find("glMultMatrixd(");
    ASSERT_NE(at, std::string::npos);
    double matrix[16];
    const char* p = calls.c_str() + at + 14;
    for (double& value : matrix) {
      char* end = nullptr;
      value = std::strtod(p, &end);
      p = end + 1;  // past the comma or the parenthesis
    }
    calls.erase(0, at + 14);
    const T3DOMesh& mesh = *model->Meshes.GetItem(m);
    for (std::int32_t k = 0; k < mesh.Vertices().Count(); ++k) {
      const TVertex& v = *mesh.Vertices().GetItem(k);
      // Column-major: element (row r, column c) at c * 4 + r.
      for (int r = 0; r < 3; ++r) {
        const double placed = matrix[r] * v.X + matrix[4 + r] * v.Y + matrix[8 + r] * v.Z + matrix[12 + r];
        EXPECT_NEAR(placed, r == 0 ? v.TX : r == 1 ? v.TY : v.TZ, 1e-6) << "vertex " << k << " row " << r;
      }
    }
  }
}

// The game's look: every corner's light sent with it (here the modes that
// need no light direction: fully lit, not lit), a face of geometry mode 0
// left out, a solid face and a textured one without coordinates taking their
// material's first texel, a double-sided face drawn with culling off, and the
// translucent faces after the opaque ones, blended, half opaque, with their
// material's index-0-clear texture.
TEST_F(RendererTest, TheGamesLookSendsEachCornersLightAndHonoursModesAndFlags) {
  auto renderer = MakeRenderer();
  renderer->Look = TLook::Game;
  Model3do text;
  text.Materials = {"tall.mat"};
  text.Meshes = {{"body",
                  {"0 0 0", "1 0 0", "0 0 1"},
                  {"0 0", "16 32", "32 64"},
                  {"0 0x2 4 0 3 0.0 3 0,0 1,1 2,2",      // translucent, fully lit
                   "0 0x0 0 0 3 0.0 3 0,0 1,1 2,2",      // geometry 0
                   "0 0x1 3 1 3 0.5 3 0,0 1,1 2,2",      // solid, not lit, double-sided
                   "0 0x0 4 1 3 0.1 3 0,0 1,0 2,0"}}};  // no coordinates, not lit under the ambient
  text.Nodes = {{"root", 0, -1}};
  const std::unique_ptr<T3DO> model = T3DO::CreateFromFile(dir_.Write("lit.3do", Build3do(text)), 0, paths_);
  renderer->LoadTextures(model->Materials, paths_);
  ASSERT_EQ(renderer->ClearZeroTextures.size(), 1u);
  const std::string tall = std::to_string(renderer->Textures[0].second->TextureName);
  const std::string clear = std::to_string(renderer->ClearZeroTextures[0].second->TextureName);
  gl_.Clear();
  renderer->DrawModel(model.get());
  const std::string calls = gl_.Calls();
  const std::string texel = "glTexCoord2f(0.015625,0.0078125) ";  // the middle of texel (0, 0) of 32 x 64
  const auto corners = [&](const char* colour, const std::string& coordinates) {
    std::string out;
    for (const char* at : {"0,0,0", "1,0,0", "0,0,1"}) out += std::string("glColor4f(") + colour + ") " + coordinates + "glVertex3f(" + at + ") ";
    return out;
  };
  const std::string solid = "glBindTexture(3553," + tall + ") glDisable(2884) glBegin(9) " + corners("0.5,0.5,0.5,1", texel) + "glEnd glEnable(2884) ";
  const std::string bare = "glBindTexture(3553," + tall + ") glBegin(9) " + corners("0.349999994,0.349999994,0.349999994,1", texel) + "glEnd ";
  const std::string translucent = "glEnable(3042) glBlendFunc glDepthMask glBindTexture(3553," + clear + ") glBegin(9) " +
                                  "glColor4f(1,1,1,0.5) glTexCoord2f(0,0) glVertex3f(0,0,0) "
                                  "glColor4f(1,1,1,0.5) glTexCoord2f(0.5,0.5) glVertex3f(1,0,0) "
                                  "glColor4f(1,1,1,0.5) glTexCoord2f(1,1) glVertex3f(0,0,1) glEnd glDepthMask glDisable(3042) ";
  const std::size_t solidAt = calls.find(solid), bareAt = calls.find(bare), translucentAt = calls.find(translucent);
  ASSERT_NE(solidAt, std::string::npos) << calls;
  ASSERT_NE(bareAt, std::string::npos) << calls;
  ASSERT_NE(translucentAt, std::string::npos) << calls;
  EXPECT_LT(solidAt, bareAt);
  EXPECT_LT(bareAt, translucentAt);
  // Three faces drawn of four: geometry mode 0 sends nothing.
  std::size_t begins = 0;
  for (std::size_t at = calls.find("glBegin"); at != std::string::npos; at = calls.find("glBegin", at + 1)) ++begins;
  EXPECT_EQ(begins, 3u);
}

// A window over two monitors: one clear, then the model in each monitor's
// view with the projection of its shape, one swap. One view is DrawModel's frame.
TEST_F(RendererTest, DrawModelInViewsDrawsOncePerMonitor) {
  auto renderer = MakeRenderer();
  renderer->SetCamera(30, 60, 2);
  char translated[96];
  std::snprintf(translated, sizeof translated, "%.9g,%.9g,%.9g", -renderer->CameraPos.X, -renderer->CameraPos.Y,
                -renderer->CameraPos.Z);
  const std::string posed = "glRotated(-90,1,0,0) glRotated(-30,1,0,0) glRotated(-120,0,0,1) glTranslated(" +
                            std::string(translated) + ") ";

  renderer->DrawModelInViews(nullptr, {{0, 56, 1280, 1024}, {1280, 0, 1920, 1080}});
  EXPECT_EQ(gl_.Calls(), kMakeCurrent + "glClearColor(0,0,0,1) glClear(16640) " +
                             "glViewport(0,56,1280,1024) glMatrixMode(5889) glLoadIdentity glMatrixMode(5888) "
                             "glLoadIdentity " + posed +
                             "glViewport(1280,0,1920,1080) glMatrixMode(5889) glLoadIdentity glMatrixMode(5888) "
                             "glLoadIdentity " + posed + "glFinish SwapBuffers ");
  // Each view's aspect, made as for a viewport of its own: 85 x 1280 / 1024 and 85 x 1920 / 1080.
  EXPECT_EQ(glu_.Calls(), "gluPerspective(85,1.25,0.01,1000) gluPerspective(85,1.77777778,0.01,1000) ");

  gl_.Clear();
  glu_.Clear();
  renderer->DrawModelInViews(nullptr, {{0, 0, 640, 480}});
  EXPECT_EQ(gl_.Calls(), kMakeCurrent + "glCallList(1) " + posed + "glFinish SwapBuffers ");
  EXPECT_EQ(glu_.Calls(), "");
}

TEST_F(RendererTest, AMeshNamedTwiceIsDrawnTwice) {
  auto renderer = MakeRenderer();
  Model3do text;
  text.Meshes = {{"tri", {"0 0 0", "1 0 0", "0 0 1"}, {}, {"-1 0x0000 4 3 3 0.0 3 0,0 1,0 2,0"}}};
  text.Nodes = {{"a", 0, -1}, {"b", 0, 0}};
  const auto model = T3DO::CreateFromFile(dir_.Write("twice.3do", Build3do(text)), 0, paths_);
  gl_.Clear();
  renderer->DrawModel(model.get());
  const std::string calls = gl_.Calls();
  const std::string once = "glPushMatrix glMultMatrixd(1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1) glBindTexture(3553,0) "
                           "glDrawArrays(4,0,3)[0,0,0,0,0 0,0,1,0,0 0,0,0,0,1] glPopMatrix ";
  EXPECT_NE(calls.find("glInterleavedArrays(10791,0) " + once + once + "glDisableClientState"), std::string::npos)
      << calls;
}

}  // namespace
