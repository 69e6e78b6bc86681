#include "scene/SceneDriver.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/Errors.h"
#include "core/GlobalVars.h"
#include "core/TextScan.h"
#include "files/Files.h"
#include "files/ResourceLookup.h"
#include "platform/FileSystem.h"
#include "scene/ScenePlacement.h"

void TScreenForm::CloseSaver() {
  window_.SetScreenSaverRunning(false);
  window_.ShowCursor(true);
  window_.Close();
}

void TScreenForm::FormShow() {
  if (!FileExists(GameGobPath)) CloseSaver();
  Renderer = std::make_unique<TOGLRenderer>(window_.CreateGLTarget());
  LoadModel(ModelPath);
  LoadAnimation(AnimationPath);
}

void TScreenForm::LoadModel(const std::string& path) {
  if (path.empty()) return;
  Model.reset();
  Model = T3DO::CreateFromFile(path, 0);
  Model->FileName = path;
  ModelRootDir = ModelRootDirFor(path);
  Renderer->BuildViewList();
  Renderer->LoadTextures(Model->Materials);
  DistanceTenths = DistanceTenthsFor(Model->GetRadius());
  UpdateScene();
}

void TScreenForm::LoadAnimation(const std::string& path) {
  if (path.empty()) return;
  Animation.reset();
  Animation = std::make_unique<TKEYFile>(path);
  CurrentFrame = 0;
  // In 64 bits: a damaged header may claim the lowest 32-bit count, whose
  // predecessor does not exist; such an animation has no frame past 0.
  LastFrame = static_cast<std::int32_t>(
      std::max<std::int64_t>(std::int64_t{Animation->NFrames} - 1, std::numeric_limits<std::int32_t>::min()));
  ApplyCurrentFrame();
}

void TScreenForm::ApplyCurrentFrame() {
  if (Model && Animation) Animation->ApplyFrame(*Model, CurrentFrame);
}

void TScreenForm::UpdateScene() {
  if (!Model) return;
  Model->ComputePose();
  Renderer->SetCamera(static_cast<double>(PitchTicks), static_cast<double>(YawTicks), DistanceTenths * 0.1);
  window_.Invalidate();
}

void TScreenForm::AnimationTimerTimer() {
  ++YawTicks;
  ++PitchTicks;
  ++CurrentFrame;
  if (CurrentFrame > LastFrame) CurrentFrame = 0;
  ApplyCurrentFrame();
  UpdateScene();
}

void TScreenForm::FormPaint() {
  if (Renderer) Renderer->DrawModel(Model.get());
}

void TScreenForm::FormResize() {
  if (!window_.Showing() || !Renderer) return;
  const TWindowBounds bounds = window_.Bounds();
  Renderer->Resize(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
  Renderer->BuildViewList();
}

template <typename Handler>
void TScreenForm::Guarded(Handler handler) {
  // While an error box is up its own message loop keeps delivering ticks
  // and paints; a scene that fails on every tick would open a box on every
  // one, each over the last. The scene waits for the box instead.
  if (showingError_) return;
  std::string message;
  try {
    handler();
    return;
  } catch (const Exception& e) {
    message = e.Message;
  } catch (const std::exception& e) {
    // Not one of the system's own errors (out of memory, say): its text is
    // still the best account there is, and the saver goes on.
    message = e.what();
  }
  showingError_ = true;
  window_.ShowError(message);
  showingError_ = false;
}

void TScreenForm::OnShow() {
  Guarded([this] { FormShow(); });
}
void TScreenForm::OnResize() {
  Guarded([this] { FormResize(); });
}
void TScreenForm::OnPaint() {
  Guarded([this] { FormPaint(); });
}
void TScreenForm::OnTimer() {
  Guarded([this] { AnimationTimerTimer(); });
}
void TScreenForm::OnKey() { CloseSaver(); }
