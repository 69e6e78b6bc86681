#include "render/Renderer.h"

#include <memory>
#include <vector>

#include "core/Errors.h"
#include "model/Model3do.h"
#include "model/Rotation.h"
#include "platform/GLContext.h"
#include "render/GLConstants.h"
#include "render/LitModel.h"

TOGLRenderer::TOGLRenderer(std::unique_ptr<TGLTarget> target) : target_(std::move(target)) {
  if (!LoadOpenGL()) throw Exception("Couldn't initialize OpenGL");
  DC = target_->DeviceContext();
  target_->ChoosePixelFormat();
  RC = CreateGLContext(DC, *target_);
  target_->SwapBuffers();
  SetFixedState();
  UpdateAspect();
}

TOGLRenderer::~TOGLRenderer() {
  MakeCurrent();
  ClearTextures();
  DeleteGLContext(DC, *target_, RC);
}

bool TOGLRenderer::WaitForRefresh() {
  MakeCurrent();
  return SetGLSwapInterval(DC, *target_, RC, 1);
}

void TOGLRenderer::MakeCurrent() { MakeGLContextCurrent(DC, *target_, RC); }

// Everything the renderer never changes once it is set, in one place; what
// changes (the view list, the camera, the bound texture) is set where it
// changes.
void TOGLRenderer::SetFixedState() {
  glEnable(GL_CULL_FACE);  // a face is drawn from its front only, as in the game
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);  // its front is where its corners run counter-clockwise
  glEnable(GL_DEPTH_TEST);  // nearer faces hide farther ones
  glShadeModel(GL_FLAT);  // one colour a face: the models carry nothing to light them by
  glColor3ub(255, 255, 255);  // white, so that a texture shows its own colours and an untextured face is white
  glPolygonMode(GL_FRONT, GL_FILL);  // faces filled, not outlined
  glEnable(GL_TEXTURE_2D);  // faces take the bound texture; texture 0 (none) leaves them white
  glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);  // texel times the colour above
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);  // textures follow the perspective, not the screen
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // texture rows arrive packed: three bytes a pixel, no padding
}

void TOGLRenderer::UpdateAspect() {
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  if (viewport[3] != 0) {
    // The product is an integer one, as the viewport's size is.
    AspectFactor = static_cast<double>(viewport[2] * 85) / viewport[3];
  }
}

void TOGLRenderer::BuildViewList() {
  glNewList(kViewList, GL_COMPILE);
  glClearColor(0, 0, 0, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(kFieldOfView, AspectFactor * (1.0 / kFieldOfView), kNearPlane, kFarPlane);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  UpdateAspect();
  glEndList();
}

void TOGLRenderer::Resize(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  glViewport(left, top, width, height);
  UpdateAspect();
}

void TOGLRenderer::SetCamera(double pitch, double yaw, double distance) {
  ViewPitch = pitch;
  ViewYaw = 180 - yaw;
  SetVector(CameraPos, 0, distance, 0);
  RotateVector(CameraPos, -pitch, 0, 0);
  RotateVector(CameraPos, 0, -yaw, 0);
}

void TOGLRenderer::ClearTextures() {
  meshArrays_.Clear();
  Textures.clear();
  ClearZeroTextures.clear();
}

void TOGLRenderer::LoadTextures(const std::vector<std::string>& names, const TResourcePaths& paths,
                                const TPalette& palette) {
  ClearTextures();
  Textures.reserve(names.size());
  for (const std::string& name : names) {
    Textures.emplace_back(name, std::make_unique<TOGLTexture>(name, palette, paths));
    if (Look == TLook::Game) {
      ClearZeroTextures.emplace_back(name, std::make_unique<TOGLTexture>(name, palette, paths, true));
    }
  }
}

void TOGLRenderer::SelectTexture(std::int32_t index) {
  const bool held = index >= 0 && static_cast<std::size_t>(index) < Textures.size();
  const TTexelScale scale = BindTexture(held ? Textures[static_cast<std::size_t>(index)].second.get() : nullptr);
  TexScaleU = scale.U;
  TexScaleV = scale.V;
}

void TOGLRenderer::DrawModel(const T3DO* model) {
  MakeCurrent();
  glCallList(kViewList);
  DrawPosedModel(model);
  glFinish();
  target_->SwapBuffers();
}

void TOGLRenderer::DrawFrame(const std::function<void()>& draw) {
  MakeCurrent();
  glCallList(kViewList);
  draw();
  glFinish();
  target_->SwapBuffers();
}

void TOGLRenderer::DrawModelInViews(const T3DO* model, const std::vector<TViewRect>& views) {
  if (views.size() <= 1) {
    DrawModel(model);
    return;
  }
  DrawFrameInViews([this, model] { DrawPosedModel(model); }, views);
}

void TOGLRenderer::DrawFrameInViews(const std::function<void()>& draw, const std::vector<TViewRect>& views) {
  MakeCurrent();
  glClearColor(0, 0, 0, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);  // the whole window, whatever the viewport
  for (const TViewRect& view : views) {
    if (view.Width <= 0 || view.Height <= 0) continue;
    glViewport(view.Left, view.Bottom, view.Width, view.Height);
    // The aspect as UpdateAspect makes it, for this view's shape.
    const double aspect = static_cast<double>(std::int64_t{view.Width} * 85) / view.Height;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(kFieldOfView, aspect * (1.0 / kFieldOfView), kNearPlane, kFarPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    draw();
  }
  glFinish();
  target_->SwapBuffers();
}

void TOGLRenderer::DrawPosedModel(const T3DO* model) {
  glRotated(-90, 1, 0, 0);
  glRotated(-ViewPitch, 1, 0, 0);
  glRotated(-ViewYaw, 0, 0, 1);
  glTranslated(-CameraPos.X, -CameraPos.Y, -CameraPos.Z);
  if (model && Look == TLook::Game) {
    DrawLitModel(*model);
  } else if (model) {
    DrawFlatModel(*model);
  }
}

void TOGLRenderer::DrawFlatModel(const T3DO& model) {
  if (!meshArrays_.BuiltFor(model)) {
    meshArrays_.Build(model, [this](std::int32_t material) -> const TOGLTexture* {
      const bool held = material >= 0 && static_cast<std::size_t>(material) < Textures.size();
      return held ? Textures[static_cast<std::size_t>(material)].second.get() : nullptr;
    });
  }
  meshArrays_.Draw(model);
}

namespace {

// The light of the game's look, as a lamp above the camera, to its right
// and a little in front of it: (right, up, towards the viewer) in the
// view's terms, turned into the model's by the view's turns undone.
TGameLight LightForView(double viewPitch, double viewYaw) {
  TGameLight light;
  double x = 1.0 / 3, y = 2.0 / 3, z = 2.0 / 3;
  TMatrix3 turn;
  MakeAxisRotation(turn, 0, -(90 + viewPitch));  // the rotation by +(90 + pitch) about x
  ApplyMatrix(turn, x, y, z);
  MakeAxisRotation(turn, 2, -viewYaw);  // by +yaw about z
  ApplyMatrix(turn, x, y, z);
  light.Direction = {x, y, z};
  return light;
}

}  // namespace

void TOGLRenderer::DrawLitModel(const T3DO& model) {
  const TGameLight light = LightForView(ViewPitch, ViewYaw);
  glShadeModel(GL_SMOOTH);
  DrawLitModelFaces(model, light, [this](std::int32_t material, bool clearZero) -> const TOGLTexture* {
    if (material < 0) return nullptr;
    const auto at = static_cast<std::size_t>(material);
    if (clearZero && at < ClearZeroTextures.size()) return ClearZeroTextures[at].second.get();
    return at < Textures.size() ? Textures[at].second.get() : nullptr;
  });
  glShadeModel(GL_FLAT);
  glColor3ub(255, 255, 255);
}
