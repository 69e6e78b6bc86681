// The drawing floor the saver's running is measured against: what no saver
// can avoid on this driver to show the same picture. The same window (the
// saver's X11 window code), context, textures (the renderer's), view and
// camera path as the saver's (10 degrees a second); the character posed
// once for every frame of its animation before the first tick, as triangles
// grouped by material in one buffer object a frame, handed to the driver
// once; on every tick (100 ms, or --rate a second), the next frame's buffer
// drawn with one glDrawArrays a material, and the present.
//
// usage: morvane_draw_floor GAME_DIR [--frames N] [--rate N]
//   (--frames: ends after N frames, default 1; --rate: N ticks a second)
#include <dlfcn.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "FloorArguments.h"
#include "anim/KeyAnimation.h"
#include "core/Errors.h"
#include "core/Settings.h"
#include "model/Model3do.h"
#include "platform/SaverWindow.h"
#include "platform/x11/X11SaverWindow.h"
#include "render/GLConstants.h"
#include "render/Renderer.h"
#include "scene/ScenePlacement.h"

namespace {

// The calls that draw from arrays in buffer objects (OpenGL 1.1 and 1.5),
// which the saver's entry-point list does not bind; from the same library.
constexpr GLenum kT2fV3f = 0x2A27;  // GL_T2F_V3F
constexpr GLenum kTriangles = 0x0004;
constexpr GLenum kArrayBuffer = 0x8892;
constexpr GLenum kStaticDraw = 0x88E4;
void (*glInterleavedArraysFn)(GLenum format, GLsizei stride, const void* pointer) = nullptr;
void (*glDrawArraysFn)(GLenum mode, GLint first, GLsizei count) = nullptr;
void (*glGenBuffersFn)(GLsizei n, GLuint* buffers) = nullptr;
void (*glBindBufferFn)(GLenum target, GLuint buffer) = nullptr;
void (*glBufferDataFn)(GLenum target, std::ptrdiff_t size, const void* data, GLenum usage) = nullptr;

template <typename F>
bool Bind(void* library, F& function, const char* name) {
  function = reinterpret_cast<F>(dlsym(library, name));
  return function != nullptr;
}

bool BindArrayCalls() {
  void* library = dlopen(OpenGLLibraryName().c_str(), RTLD_NOW | RTLD_LOCAL);
  return library && Bind(library, glInterleavedArraysFn, "glInterleavedArrays") &&
         Bind(library, glDrawArraysFn, "glDrawArrays") && Bind(library, glGenBuffersFn, "glGenBuffers") &&
         Bind(library, glBindBufferFn, "glBindBuffer") && Bind(library, glBufferDataFn, "glBufferData");
}

// One material's triangles of one frame: x y z and u v a corner.
struct TMaterialBatch {
  std::int32_t Material = -1;
  std::vector<float> Corners;  // u, v, x, y, z for each corner (GL_T2F_V3F)
  GLint First = 0;             // its first corner in the frame's buffer
};
using TFrameBatches = std::vector<TMaterialBatch>;

// A frame's batches, one after the other, in a buffer object of its own.
GLuint Upload(TFrameBatches& batches) {
  std::vector<float> all;
  for (TMaterialBatch& batch : batches) {
    batch.First = static_cast<GLint>(all.size() / 5);
    all.insert(all.end(), batch.Corners.begin(), batch.Corners.end());
  }
  GLuint buffer = 0;
  glGenBuffersFn(1, &buffer);
  glBindBufferFn(kArrayBuffer, buffer);
  glBufferDataFn(kArrayBuffer, static_cast<std::ptrdiff_t>(all.size() * sizeof(float)), all.data(), kStaticDraw);
  return buffer;
}

std::string GamePath;

class TDrawFloor : public TSaverWindowEvents {
 public:
  TDrawFloor(TSaverWindow& window, const TFloorArguments& arguments) : window_(window), arguments_(arguments) {}

  void OnShow() override {
    renderer_ = std::make_unique<TOGLRenderer>(window_.CreateGLTarget());
    if (!BindArrayCalls()) throw Exception("no glDrawArrays in " + OpenGLLibraryName());
    swap_ = window_.CreateGLTarget();  // a second way to the same window, for the present
    // The default pair, found as the saver finds it, materials included.
    TSettings settings;
    settings.GameDir = GamePath;
    std::unique_ptr<T3DO> model = T3DO::CreateFromFile(settings.ModelPath(), 0, settings.ResourcePaths());
    const TResourcePaths paths = settings.ResourcePaths(ModelRootDirFor(settings.ModelPath()));
    TKEYFile animation(settings.AnimationPath(), paths);
    renderer_->BuildViewList();
    renderer_->LoadTextures(model->Materials, paths);
    distance_ = DistanceTenthsFor(model->GetRadius()) * 0.1;
    for (std::int32_t f = 0; f < std::max(1, animation.NFrames); ++f) {
      animation.ApplyFrame(*model, f);
      model->ComputePose();
      frames_.push_back(Batches(*model));
      buffers_.push_back(Upload(frames_.back()));
    }
    if (arguments_.Rate > 0) window_.SetTickInterval(arguments_.TickInterval());
    UpdateCamera();
  }
  void OnResize() override {}
  void OnPaint() override {
    if (!renderer_) return;
    glCallList(TOGLRenderer::kViewList);
    glRotated(-90, 1, 0, 0);
    glRotated(-renderer_->ViewPitch, 1, 0, 0);
    glRotated(-renderer_->ViewYaw, 0, 0, 1);
    glTranslated(-renderer_->CameraPos.X, -renderer_->CameraPos.Y, -renderer_->CameraPos.Z);
    glBindBufferFn(kArrayBuffer, buffers_[frame_]);
    glInterleavedArraysFn(kT2fV3f, 0, nullptr);  // offsets into the bound buffer
    for (const TMaterialBatch& batch : frames_[frame_]) {
      renderer_->SelectTexture(batch.Material);
      glDrawArraysFn(kTriangles, batch.First, static_cast<GLsizei>(batch.Corners.size() / 5));
    }
    glFinish();
    swap_->SwapBuffers();
  }
  void OnTimer() override {
    ++ticks_;
    frame_ = (frame_ + 1) % frames_.size();
    UpdateCamera();
  }
  void OnKey() override { window_.Close(); }

 private:
  // A degree a tick at 10 ticks a second, as the saver's 100 ms steps.
  void UpdateCamera() {
    const double degrees = static_cast<double>(ticks_) * (10 / arguments_.TicksPerSecond());
    renderer_->SetCamera(degrees, degrees, distance_);
    window_.Invalidate();
  }

  // The posed faces as triangle fans, by material, in the order they come.
  TFrameBatches Batches(const T3DO& model) {
    TFrameBatches batches;
    for (std::int32_t n = 0; n < model.Nodes.Count(); ++n) {
      const std::int32_t meshIndex = model.Nodes.GetItem(n)->MeshIndex;
      if (meshIndex == -1) continue;
      const T3DOMesh& mesh = *model.Meshes.GetItem(meshIndex);
      for (std::int32_t f = 0; f < mesh.Faces.Count(); ++f) {
        const T3DOFace& face = *mesh.Faces.GetItem(f);
        TMaterialBatch* batch = nullptr;
        for (TMaterialBatch& b : batches) {
          if (b.Material == face.Material) batch = &b;
        }
        if (!batch) {
          batches.push_back({face.Material, {}});
          batch = &batches.back();
        }
        renderer_->SelectTexture(face.Material);  // for its scale
        const auto corner = [&](std::int32_t k) {
          const TVertex& v = *face.Vertices.GetItem(k);
          const TTXVertex& t = *face.TXVertices.GetItem(k);
          batch->Corners.insert(batch->Corners.end(),
                                {static_cast<float>(t.U * renderer_->TexScaleU),
                                 static_cast<float>(t.V * renderer_->TexScaleV), static_cast<float>(v.TX),
                                 static_cast<float>(v.TY), static_cast<float>(v.TZ)});
        };
        for (std::int32_t k = 1; k + 1 < face.Vertices.Count(); ++k) {
          corner(0);
          corner(k);
          corner(k + 1);
        }
      }
    }
    return batches;
  }

  TSaverWindow& window_;
  const TFloorArguments arguments_;
  std::unique_ptr<TOGLRenderer> renderer_;
  std::unique_ptr<TGLTarget> swap_;
  std::vector<TFrameBatches> frames_;
  std::vector<GLuint> buffers_;
  std::size_t frame_ = 0;
  std::int64_t ticks_ = 0;
  double distance_ = 1;
};

}  // namespace

int main(int argc, char** argv) {
  const std::optional<TFloorArguments> arguments =
      argc < 2 ? std::nullopt : ParseFloorArguments(std::vector<std::string>(argv + 2, argv + argc));
  if (!arguments) {
    std::fprintf(stderr, "usage: morvane_draw_floor GAME_DIR [--frames N] [--rate N]\n");
    return 2;
  }
  TX11SaverWindowOptions options;
  options.FrameLimit = arguments->Frames;
  GamePath = argv[1];
  try {
    RunSaverWindow(options, [&](TSaverWindow& window) { return std::make_unique<TDrawFloor>(window, *arguments); });
  } catch (const Exception& e) {
    std::fprintf(stderr, "morvane_draw_floor: %s\n", e.Message.c_str());
    return 1;
  }
  return 0;
}
