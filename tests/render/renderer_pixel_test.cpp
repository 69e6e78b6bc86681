// The renderer on the machine's real OpenGL (Mesa under Xvfb, natively and
// under Wine): what reaches the pixels, read back from a window that is
// never shown.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Settings.h"
#include "files/ResourceLookup.h"
#include "fixtures/TempDir.h"
#include "model/Model3do.h"
#include "platform/GLTarget.h"
#include "render/FrameCapture.h"
#include "render/Renderer.h"
#include "writers/GobWriter.h"
#include "writers/MatWriter.h"
#include "writers/ModelTextWriter.h"

namespace {

constexpr int kWidth = 160, kHeight = 120;

// The pixel at (x, y) of a captured frame, y counted from the top.
const std::uint8_t* PixelAt(const TCapturedFrame& frame, int x, int y) {
  const std::size_t index = static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.Width) + static_cast<std::size_t>(x);
  return &frame.Rgb.at(index * 3);
}

std::string Rgb(const std::uint8_t* pixel) {
  return std::to_string(pixel[0]) + "," + std::to_string(pixel[1]) + "," + std::to_string(pixel[2]);
}

// Seen from the camera at pitch 0 and yaw 0 (on +Y), model X runs to the
// left and Z up; faces are wound counter-clockwise as the camera sees them.
// A face over four vertices from firstVertex, each with its own texture vertex.
std::string Quad(int material, int firstVertex) {
  const auto corner = [&](int k) { return std::to_string(firstVertex + k) + "," + std::to_string(firstVertex + k); };
  return std::to_string(material) + " 0x0000 4 3 3 0.0 4 " + corner(0) + " " + corner(1) + " " + corner(2) + " " +
         corner(3);
}
// The corners of a square facing the camera at depth y, half its side h.
std::vector<std::string> QuadVertices(double y, double h) {
  const std::string a = std::to_string(h), b = std::to_string(-h), d = std::to_string(y);
  return {a + " " + d + " " + b, b + " " + d + " " + b, b + " " + d + " " + a, a + " " + d + " " + a};
}

class PixelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CloseAllContainers();
    // A 2 x 2 texture: a red top row, a blue bottom row.
    paths_.GameGobPath = dir_.Write("Res2.gob", BuildGob({{"mat\\white.mat", BuildColourMat(16)},
                                                   {"mat\\red.mat", BuildColourMat(6)},
                                                   {"mat\\black.mat", BuildColourMat(0)},
                                                   {"mat\\updown.mat", BuildTextureMat(2, 2, "\x06\x06\x1F\x1F")}}));
    window_ = std::make_unique<THiddenWindow>(kWidth, kHeight);
    renderer_ = std::make_unique<TOGLRenderer>(std::make_unique<TFrameCapture>(CreateGLTarget(window_->Window()), frame_));
    renderer_->BuildViewList();
  }
  void TearDown() override {
    renderer_.reset();
    window_.reset();
    CloseAllContainers();
  }

  std::unique_ptr<T3DO> Load(const Model3do& text) {
    return T3DO::CreateFromFile(dir_.Write("model" + std::to_string(++models_) + ".3do", Build3do(text)), 0, paths_);
  }
  std::string At(int x, int y) const { return Rgb(PixelAt(frame_, x, y)); }

  TempDir dir_;
  TResourcePaths paths_;
  int models_ = 0;
  TCapturedFrame frame_;
  std::unique_ptr<THiddenWindow> window_;
  std::unique_ptr<TOGLRenderer> renderer_;
};

TEST_F(PixelTest, MaterialsColourTheirFacesThroughThePalette) {
  // A material quad in front of a larger quad without a material.
  Model3do text;
  text.Materials = {"placeholder.mat"};
  Mesh3do mesh{"quads", QuadVertices(0, 1), {}, {Quad(0, 0)}};
  for (const std::string& v : QuadVertices(-0.5, 2)) mesh.Vertices.push_back(v);
  mesh.Faces.push_back("-1 0x0000 4 3 3 0.0 4 4,0 5,1 6,2 7,3");
  // The corners run bottom left, bottom right, top right, top left: V = 0
  // at the top.
  mesh.TextureVertices = {"0 2", "2 2", "2 0", "0 0"};
  text.Meshes = {mesh};
  text.Nodes = {{"root", 0, -1}};
  const std::unique_ptr<T3DO> model = Load(text);
  renderer_->SetCamera(0, 0, 3);

  struct Case {
    const char* material;
    const char* centre;
  } const cases[] = {{"white.mat", "255,255,255"}, {"red.mat", "255,0,0"}, {"black.mat", "0,0,0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.material);
    renderer_->LoadTextures({c.material}, paths_);
    renderer_->DrawModel(model.get());
    ASSERT_EQ(frame_.Width, kWidth);
    ASSERT_EQ(frame_.Height, kHeight);
    EXPECT_EQ(At(kWidth / 2, kHeight / 2), c.centre);  // black too: opaque over the white behind it
    EXPECT_EQ(At(kWidth / 2, kHeight / 2 - 30), "255,255,255");  // the face without a material
    EXPECT_EQ(At(2, 2), "0,0,0");                                 // the cleared background
  }

  // Row 0 of a texture is at V = 0: here the top of the quad.
  renderer_->LoadTextures({"updown.mat"}, paths_);
  renderer_->DrawModel(model.get());
  EXPECT_EQ(At(kWidth / 2, kHeight / 2 - 10), "255,0,0");
  EXPECT_EQ(At(kWidth / 2, kHeight / 2 + 10), "0,0,255");

  // A material that cannot be read: the face is drawn white, untextured.
  renderer_->LoadTextures({"missing.mat"}, paths_);
  renderer_->DrawModel(model.get());
  EXPECT_EQ(At(kWidth / 2, kHeight / 2), "255,255,255");
}

TEST_F(PixelTest, TheModelsOriginIsAtTheCentreFromEveryAngle) {
  // A small white cube about the origin, every face wound outwards.
  const double h = 0.05;
  Model3do text;
  Mesh3do cube{"cube", {}, {}, {}};
  for (int i = 0; i < 8; ++i) {
    cube.Vertices.push_back(std::to_string(i & 1 ? h : -h) + " " + std::to_string(i & 2 ? h : -h) + " " +
                            std::to_string(i & 4 ? h : -h));
  }
  cube.TextureVertices = {"0 0"};
  for (const char* corners : {"1,0 3,0 7,0 5,0", "0,0 4,0 6,0 2,0", "2,0 6,0 7,0 3,0", "0,0 1,0 5,0 4,0",
                              "4,0 5,0 7,0 6,0", "0,0 2,0 3,0 1,0"}) {
    cube.Faces.push_back(std::string("-1 0x0000 4 3 3 0.0 4 ") + corners);
  }
  text.Meshes = {cube};
  text.Nodes = {{"root", 0, -1}};
  const std::unique_ptr<T3DO> model = Load(text);

  const double angles[][2] = {{0, 0}, {30, 45}, {90, 0}, {-60, 200}, {135, 300}, {400, -17}};
  for (const auto& angle : angles) {
    SCOPED_TRACE(std::to_string(angle[0]) + " " + std::to_string(angle[1]));
    renderer_->SetCamera(angle[0], angle[1], 1);
    renderer_->DrawModel(model.get());
    double sumX = 0, sumY = 0, count = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (PixelAt(frame_, x, y)[0] == 255) {
          sumX += x + 0.5;
          sumY += y + 0.5;
          ++count;
        }
      }
    }
    ASSERT_GT(count, 20);
    EXPECT_NEAR(sumX / count, kWidth / 2.0, 1.0);
    EXPECT_NEAR(sumY / count, kHeight / 2.0, 1.0);
  }

  // Without a model the frame is cleared to black and nothing else.
  renderer_->DrawModel(nullptr);
  EXPECT_EQ(frame_.Rgb, std::vector<std::uint8_t>(kWidth * kHeight * 3, 0));
}

TEST(PixelWindow, AspectOfTheWindowsViewport) {
  THiddenWindow window(800, 600);
  TCapturedFrame frame;
  TOGLRenderer renderer(std::make_unique<TFrameCapture>(CreateGLTarget(window.Window()), frame));
  EXPECT_NEAR(renderer.AspectFactor, 113.33333333333333, 1e-12);
  renderer.BuildViewList();
  renderer.DrawModel(nullptr);
  EXPECT_EQ(frame.Width, 800);
  EXPECT_EQ(frame.Height, 600);
}

}  // namespace
