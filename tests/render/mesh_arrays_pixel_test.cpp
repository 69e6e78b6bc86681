// The flat look drawn from each mesh's arrays under its node's placement,
// against the same pose drawn as the renderer drew it before the arrays:
// the posed vertices, one polygon a face, in node order. On the
// machine's real OpenGL (Mesa under Xvfb, natively and under Wine), on the
// demo's Ky: fifteen meshes in a hierarchy, animated.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "anim/KeyAnimation.h"
#include "core/Settings.h"
#include "files/ResourceLookup.h"
#include "model/Model3do.h"
#include "platform/GLTarget.h"
#include "render/FrameCapture.h"
#include "render/GLConstants.h"
#include "render/GLLoader.h"
#include "render/Renderer.h"
#include "scene/ScenePlacement.h"

namespace mesh_arrays_pixels {

constexpr int kPictureWidth = 320, kPictureHeight = 240;

// The renderer's frame before the arrays: the camera's turns, then every
// face of every mesh a node carries, from the vertices the pose computed.
void DrawPosedVertices(TOGLRenderer& renderer, const T3DO& model) {
  glRotated(-90, 1, 0, 0);
  glRotated(-renderer.ViewPitch, 1, 0, 0);
  glRotated(-renderer.ViewYaw, 0, 0, 1);
  glTranslated(-renderer.CameraPos.X, -renderer.CameraPos.Y, -renderer.CameraPos.Z);
  for (std::int32_t n = 0; n < model.Nodes.Count(); ++n) {
    const std::int32_t meshIndex = model.Nodes.GetItem(n)->MeshIndex;
    if (meshIndex == -1) continue;
    const T3DOMesh& mesh = *model.Meshes.GetItem(meshIndex);
    for (std::int32_t f = 0; f < mesh.Faces.Count(); ++f) {
      const T3DOFace& face = *mesh.Faces.GetItem(f);
      renderer.SelectTexture(face.Material);
      glBegin(GL_POLYGON);
      for (std::int32_t k = 0; k < face.Vertices.Count(); ++k) {
        const TVertex& v = *face.Vertices.GetItem(k);
        const TTXVertex& t = *face.TXVertices.GetItem(k);
        glTexCoord2f(static_cast<GLfloat>(t.U * renderer.TexScaleU), static_cast<GLfloat>(t.V * renderer.TexScaleV));
        glVertex3f(static_cast<GLfloat>(v.TX), static_cast<GLfloat>(v.TY), static_cast<GLfloat>(v.TZ));
      }
      glEnd();
    }
  }
}

// How two pictures of one character differ: its pixels (not background in
// either), those that differ, and those of them with no pixel of the same
// colour within one pixel in the other picture (not a matter of an edge
// rounded the other way).
struct TPictureDifference {
  int Character = 0;
  int Differing = 0;
  int Unmatched = 0;
};

const std::uint8_t* PicturePixel(const std::vector<std::uint8_t>& rgb, int x, int y) {
  return &rgb[(static_cast<std::size_t>(y) * kPictureWidth + static_cast<std::size_t>(x)) * 3];
}

bool Same(const std::uint8_t* a, const std::uint8_t* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

bool MatchedNearby(const std::vector<std::uint8_t>& in, const std::uint8_t* pixel, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const int nx = x + dx, ny = y + dy;
      if (nx >= 0 && ny >= 0 && nx < kPictureWidth && ny < kPictureHeight && Same(PicturePixel(in, nx, ny), pixel)) return true;
    }
  }
  return false;
}

TPictureDifference Compare(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after) {
  static const std::uint8_t kBackground[3] = {0, 0, 0};
  TPictureDifference out;
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) {
      const std::uint8_t* a = PicturePixel(before, x, y);
      const std::uint8_t* b = PicturePixel(after, x, y);
      if (Same(a, kBackground) && Same(b, kBackground)) continue;
      ++out.Character;
      if (Same(a, b)) continue;
      ++out.Differing;
      if (!MatchedNearby(after, a, x, y) || !MatchedNearby(before, b, x, y)) ++out.Unmatched;
    }
  }
  return out;
}

TEST(MeshArrayPixels, TheDemoCharacterFromItsArraysLooksAsItsPosedVertices) {
  CloseAllContainers();
  TResourcePaths paths;
  paths.GameGobPath = std::string(DEMO_FOLDER) + "/Resource/Res2.gob";
  const std::unique_ptr<T3DO> model = T3DO::CreateFromFile(paths.GameGobPath + kModelMember, 0, paths);
  const TKEYFile animation(paths.GameGobPath + kAnimationMember, paths);
  ASSERT_GT(model->Meshes.Count(), 3);
  ASSERT_GT(animation.NFrames, 2);

  THiddenWindow window(kPictureWidth, kPictureHeight);
  TCapturedFrame frame;
  TOGLRenderer renderer(std::make_unique<TFrameCapture>(CreateGLTarget(window.Window()), frame));
  renderer.BuildViewList();
  renderer.LoadTextures(model->Materials, paths);
  const double distance = DistanceTenthsFor(model->GetRadius()) * 0.1;

  struct Case {
    std::int32_t frame;
    double pitch, yaw;
  };
  const std::int32_t middle = animation.NFrames / 2;
  const Case cases[] = {{0, 0, 0},       {0, 30, 45},       {0, -25, 160},       {0, 70, 290},
                        {middle, 0, 0}, {middle, 30, 45}, {middle, -25, 160}, {middle, 70, 290}};
  for (const Case& c : cases) {
    SCOPED_TRACE("frame " + std::to_string(c.frame) + ", pitch " + std::to_string(c.pitch) + ", yaw " +
                 std::to_string(c.yaw));
    animation.ApplyFrame(*model, c.frame);  // the nodes' placements and every vertex
    renderer.SetCamera(c.pitch, c.yaw, distance);
    renderer.DrawFrame([&] { DrawPosedVertices(renderer, *model); });
    const std::vector<std::uint8_t> before = frame.Rgb;
    animation.ApplyFrame(*model, c.frame, TPoseDepth::Nodes);  // all the arrays need
    renderer.DrawModel(model.get());
    ASSERT_EQ(frame.Rgb.size(), before.size());
    const TPictureDifference difference = Compare(before, frame.Rgb);
    EXPECT_GT(difference.Character, kPictureWidth * kPictureHeight / 50);  // the character fills a fair part of the frame
    EXPECT_LE(difference.Differing * 200, difference.Character)
        << difference.Differing << " of " << difference.Character << " pixels differ";
    EXPECT_EQ(difference.Unmatched, 0);
  }
  CloseAllContainers();
}

}  // namespace mesh_arrays_pixels
