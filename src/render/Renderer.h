#pragma once
// Draws the posed model into a window with OpenGL: the context, the view,
// the camera, the model's textures, and its meshes: made once each into
// vertex arrays and drawn under their nodes' placements (the flat look), or
// one lit polygon a face of the posed vertices (the game's look).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Settings.h"
#include "model/Geometry.h"
#include "model/Model3do.h"
#include "platform/GLTarget.h"
#include "render/GLLoader.h"
#include "render/MeshArrays.h"
#include "render/Texture.h"

class T3DO;
class T3DOMesh;

// The materials of the model being drawn, in its Materials order: each
// material's name and its texture; an entry's index is the material index.
using TTextureList = std::vector<std::pair<std::string, std::unique_ptr<TOGLTexture>>>;

// A part of the window in OpenGL's terms: from its lower left corner.
struct TViewRect {
  std::int32_t Left = 0;
  std::int32_t Bottom = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
};

// Draws one posed model into one window from a camera that orbits the
// model's origin. Owns the window's OpenGL context and the model's textures;
// every call is made on the thread that created it.
class TOGLRenderer {
 public:
  // Loads OpenGL and makes a context for the target's window; raises
  // "Couldn't initialize OpenGL" when OpenGL cannot be loaded. Failures of
  // the window's pixel format and context are not detected: drawing then
  // shows nothing.
  explicit TOGLRenderer(std::unique_ptr<TGLTarget> target);
  TOGLRenderer(const TOGLRenderer&) = delete;
  TOGLRenderer& operator=(const TOGLRenderer&) = delete;
  // Releases the textures, the context and the window's device context.
  ~TOGLRenderer();

  // Records the per-frame set-up in display list 1: the clear, and the
  // projection for the current AspectFactor.
  void BuildViewList();
  // AspectFactor := 85 x viewport width / height; unchanged for height 0.
  void UpdateAspect();
  void Resize(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
  // Degrees, degrees, model units: the camera on a sphere about the origin,
  // looking at it.
  void SetCamera(double pitch, double yaw, double distance);
  // Deletes the textures, and the model's arrays, which were made with them.
  void ClearTextures();
  // One texture per name, found in `paths` and coloured through `palette`;
  // a material that cannot be read keeps its entry.
  void LoadTextures(const std::vector<std::string>& names, const TResourcePaths& paths,
                    const TPalette& palette = DefaultPalette);
  // Binds a material's texture and sets the scale of its coordinates; an
  // index outside Textures binds no texture.
  void SelectTexture(std::int32_t index);
  // One complete frame of the posed model (an empty black frame without a
  // model), then shown. The flat look draws each mesh from arrays made at
  // the model's first frame after its textures were loaded, under the
  // placement the pose gave its node; the game's look draws the posed
  // vertices.
  void DrawModel(const T3DO* model);
  // What a pose must compute for DrawModel: the nodes' placements for the
  // flat look, every vertex for the game's, whose light is worked out at
  // the posed corners.
  TPoseDepth PoseDepth() const { return Look == TLook::Game ? TPoseDepth::Vertices : TPoseDepth::Nodes; }
  // One complete frame of what `draw` draws (a level, say) on the view's
  // projection, then shown.
  void DrawFrame(const std::function<void()>& draw);
  // The same frame drawn once in each view (a monitor each, where the window
  // spans several), each with the projection of its own shape, after one
  // clear of the whole window; then shown. One view or none: DrawModel, in
  // the viewport Resize set.
  void DrawModelInViews(const T3DO* model, const std::vector<TViewRect>& views);
  // What `draw` draws (on an identity model view) once in each view, after
  // one clear of the whole window, each view with the projection of its own
  // shape; then shown.
  void DrawFrameInViews(const std::function<void()>& draw, const std::vector<TViewRect>& views);
  // Makes every buffer swap wait for the display's next refresh; false
  // where the platform cannot.
  bool WaitForRefresh();

  TVector3 CameraPos;
  void* DC = nullptr;
  GLContextHandle RC = nullptr;
  double TexScaleU = 1.0;
  double TexScaleV = 1.0;
  double AspectFactor = 85.0;
  double ViewPitch = 0;
  double ViewYaw = 0;
  TTextureList Textures;
  // How models are drawn: flat (every face at full brightness through its
  // texture) or in the game's look (each corner lit by GameLight under a
  // light that moves with the view, the modes and face flags honoured).
  // Set before LoadTextures: the game's look loads a second set of textures
  // with palette index 0 clear, for its translucent faces.
  TLook Look = TLook::Flat;
  TTextureList ClearZeroTextures;

  static constexpr GLuint kViewList = 1;
  static constexpr double kFieldOfView = 85.0;
  static constexpr double kNearPlane = 0.01;
  static constexpr double kFarPlane = 1000.0;

 private:
  void MakeCurrent();
  void SetFixedState();
  // The flat look: each mesh's arrays under its node's placement, the
  // arrays made first when they are not the model's.
  void DrawFlatModel(const T3DO& model);
  // The game's look: the opaque faces, then the translucent ones blended.
  void DrawLitModel(const T3DO& model);
  // The camera's turns and the model's faces, on the projection set.
  void DrawPosedModel(const T3DO* model);

  std::unique_ptr<TGLTarget> target_;
  TMeshArrays meshArrays_;
};
