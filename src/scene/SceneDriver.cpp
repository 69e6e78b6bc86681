#include "scene/SceneDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/Errors.h"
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

namespace {

// The last frame to play: in 64 bits, since a damaged header may claim the
// lowest 32-bit count, whose predecessor does not exist; such an animation
// has no frame past 0.
std::int32_t LastFrameOf(const TKEYFile& animation) {
  return static_cast<std::int32_t>(
      std::max<std::int64_t>(std::int64_t{animation.NFrames} - 1, std::numeric_limits<std::int32_t>::min()));
}

// A tour step's worth of time: the 100 ms tick.
constexpr double kTourStepSeconds = 0.1;

}  // namespace

std::chrono::microseconds SmoothTickInterval(double refreshRate, bool swapWaits) {
  const bool known = refreshRate >= kLowestRefreshRate && refreshRate <= kHighestRefreshRate;
  const double rate = swapWaits && known ? refreshRate : kSmoothFallbackRate;
  return std::chrono::microseconds(std::llround(1e6 / rate));
}

double SmoothFramesPerSecond(const TKEYFile& animation) {
  return animation.Fps >= 1 && animation.Fps <= 1000 ? animation.Fps : 15;
}

void TScreenForm::FormShow() {
  smooth_ = settings_.Smooth;
  if (pinned_) {
    Renderer = std::make_unique<TOGLRenderer>(window_.CreateGLTarget());
    if (smooth_) StartSmoothMotion();
    PinPair(PinnedModelPath, PinnedAnimationPath);
    return;
  }
  const std::string archive = settings_.GameGobPath();
  if (!FileExists(archive)) CloseSaver();
  Renderer = std::make_unique<TOGLRenderer>(window_.CreateGLTarget());
  if (smooth_) StartSmoothMotion();
  std::string model = settings_.ModelPath();
  std::string animation = settings_.AnimationPath();
  // A stored pair the archive no longer holds (a mod taken out, another game
  // folder chosen since) is the user's old choice, not an error: the default
  // pair is shown, and the setting is kept for the day it is back.
  if (!settings_.ShowsDefaultCharacter() && !(ArchiveHasFile(archive, settings_.CharacterMember) &&
                                               ArchiveHasFile(archive, settings_.AnimationMember))) {
    model = archive + kModelMember;
    animation = archive + kAnimationMember;
  }
  ShownModelPath = model;
  ShownAnimationPath = animation;
  touring_ = false;
  TicksShown = 0;
  LoadModel(model);
  LoadAnimation(animation);
}

void TScreenForm::LoadModel(const std::string& path) {
  if (path.empty()) return;
  Model.reset();
  Model = T3DO::CreateFromFile(path, 0, ResourcePaths());
  Model->FileName = path;
  modelRootDir_ = ModelRootDirFor(path);
  Renderer->BuildViewList();
  Renderer->LoadTextures(Model->Materials, ResourcePaths());
  DistanceTenths = DistanceTenthsFor(Model->GetRadius());
  UpdateScene();
}

void TScreenForm::LoadAnimation(const std::string& path) {
  if (path.empty()) return;
  Animation.reset();
  Animation = std::make_unique<TKEYFile>(path, ResourcePaths());
  CurrentFrame = 0;
  FramePosition = 0;
  LastFrame = LastFrameOf(*Animation);
  ApplyCurrentFrame();
}

void TScreenForm::StartSmoothMotion() {
  const bool swapWaits = Renderer->WaitForRefresh();
  window_.SetTickInterval(SmoothTickInterval(window_.RefreshRate(), swapWaits));
  lastTick_ = std::chrono::steady_clock::now();
}

void TScreenForm::ApplyCurrentFrame() {
  if (!Model || !Animation) return;
  if (!smooth_) {
    Animation->ApplyFrame(*Model, CurrentFrame);
    return;
  }
  const std::int32_t next = CurrentFrame >= LastFrame ? 0 : CurrentFrame + 1;
  Animation->ApplyFrameBetween(*Model, CurrentFrame, next, FramePosition - CurrentFrame);
}

void TScreenForm::UpdateScene() {
  if (!Model) return;
  Model->ComputePose();
  MoveCamera();
}

void TScreenForm::MoveCamera() {
  const double pitch = smooth_ ? CameraDegrees : static_cast<double>(PitchTicks);
  const double yaw = smooth_ ? CameraDegrees : static_cast<double>(YawTicks);
  Renderer->SetCamera(pitch, yaw, DistanceTenths * 0.1);
  window_.Invalidate();
}

void TScreenForm::AnimationTimerTimer() {
  if (smooth_) {
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - lastTick_).count();
    lastTick_ = now;
    SmoothStep(seconds);
    return;
  }
  ++YawTicks;
  ++PitchTicks;
  ++CurrentFrame;
  const bool looped = CurrentFrame > LastFrame;
  if (looped) CurrentFrame = 0;
  if (settings_.TourCast && !pinned_) TourTick(looped);
  ShowTickPose();
}

void TScreenForm::SmoothStep(double seconds) {
  seconds = std::clamp(seconds, 0.0, kLongestSmoothStep);
  // Kept within a turn, so that hours of turning lose no precision.
  CameraDegrees = std::fmod(CameraDegrees + seconds * kCameraDegreesPerSecond, 360.0);
  if (Animation) {
    FramePosition += seconds * SmoothFramesPerSecond(*Animation);
    const double frames = static_cast<double>(LastFrame) + 1;
    if (frames < 1) {
      FramePosition = 0;  // no frame past 0: every step comes round, as a tick does
      loopedSinceTour_ = true;
    } else if (FramePosition >= frames) {
      FramePosition = std::fmod(FramePosition, frames);
      loopedSinceTour_ = true;
    }
    CurrentFrame = static_cast<std::int32_t>(FramePosition);
  }
  tourSeconds_ += seconds;
  if (tourSeconds_ >= kTourStepSeconds) {
    // One step of the tour a tick at most: a tick that stood for several
    // (a slow paint) does not index several slices at once.
    tourSeconds_ = std::min(tourSeconds_ - kTourStepSeconds, kTourStepSeconds);
    const bool looped = loopedSinceTour_;
    loopedSinceTour_ = false;
    if (settings_.TourCast && !pinned_) TourTick(looped);
  }
  ShowTickPose();
}

void TScreenForm::ShowTickPose() {
  const auto pose = [this] {
    ApplyCurrentFrame();
    // The animation's pose ends by computing the model's; with smooth
    // motion, where ticks are many, it is not computed a second time.
    if (smooth_ && Model && Animation) {
      MoveCamera();
    } else {
      UpdateScene();
    }
  };
  if (!touring_) {
    pose();
    return;
  }
  // A pair of the tour was tried on every frame it can play before it came
  // on; should one fail all the same, the tour passes it over as it passes
  // over one that does not load.
  try {
    pose();
  } catch (const std::exception&) {
    Tour.AnimationFailed(ShownAnimationPath);
    MoveTourOn();
  }
}

void TScreenForm::TourTick(bool looped) {
  ++TicksShown;
  if (!painted_ || tourStopped_) return;
  if (!CastBuilder || !CastBuilder->Done()) {
    try {
      if (!CastBuilder) CastBuilder = std::make_unique<TCastIndexBuilder>(ResourcePaths());
      CastBuilder->Step(kCastSliceBudget);
    } catch (const std::exception&) {
      // The builder passes over what it cannot read; what escapes it (memory
      // running out) leaves no index to tour, and the character stays.
      tourStopped_ = true;
    }
    return;
  }
  if (TicksShown < kTourLeastTicks) return;
  if (!looped && TicksShown < kTourMostTicks) return;
  if (CastBuilder->SourcesChanged()) {
    // The game's data changed on disk while the saver ran: the cast is
    // indexed again from what is there now (nothing, while the folder is
    // away), and what failed to load from the old data may load from the
    // new. The character on the screen stays until the index is complete.
    CastBuilder.reset();
    Tour.ForgetFailures();
    return;
  }
  MoveTourOn();
}

void TScreenForm::MoveTourOn() {
  // Counted again also when nothing came on: the tour tries again after
  // another while rather than on every tick.
  TicksShown = 0;
  if (!Renderer || !CastBuilder || !CastBuilder->Done()) return;
  // Each stop that fails is not offered again (failures are forgotten only
  // in TourTick, when the data changed), so this ends.
  while (const std::optional<TTourStop> stop = Tour.Next(CastBuilder->Index(), ShownModelPath, ShownAnimationPath)) {
    if (ShowTourStop(*stop)) return;
  }
}

bool TScreenForm::ShowTourStop(const TTourStop& stop) {
  switch (ShowPair(stop.ModelPath, stop.AnimationPath)) {
    case TPairFailure::Model:
      Tour.ModelFailed(stop.ModelPath);
      return false;
    case TPairFailure::Animation:
      Tour.AnimationFailed(stop.AnimationPath);
      return false;
    case TPairFailure::None:
      break;
  }
  touring_ = true;
  return true;
}

void TScreenForm::PinPair(const std::string& modelPath, const std::string& animationPath) {
  pinned_ = true;
  PinnedModelPath = modelPath;
  PinnedAnimationPath = animationPath;
  touring_ = false;
  if (!Renderer) return;  // FormShow loads it
  if (modelPath.empty()) {
    Model.reset();
    Animation.reset();
    ShownModelPath.clear();
    ShownAnimationPath.clear();
    window_.Invalidate();
    return;
  }
  switch (ShowPair(modelPath, animationPath)) {
    case TPairFailure::Model:
      throw Exception("Couldn't load the model " + modelPath);
    case TPairFailure::Animation:
      throw Exception("Couldn't load the animation " + animationPath);
    case TPairFailure::None:
      break;
  }
  UpdateScene();
}

TScreenForm::TPairFailure TScreenForm::ShowPair(const std::string& modelPath, const std::string& animationPath) {
  std::unique_ptr<T3DO> model;
  try {
    model = T3DO::CreateFromFile(modelPath, 0, ResourcePaths());
    model->ComputePose();
  } catch (const std::exception&) {
    return TPairFailure::Model;
  }
  std::unique_ptr<TKEYFile> animation;
  std::int32_t lastFrame = 0;
  try {
    animation = std::make_unique<TKEYFile>(animationPath, ResourcePaths());
    lastFrame = LastFrameOf(*animation);
    // Every frame the pair can play before the tour moves on, posed once
    // now, so that none fails on the screen; frame 0 last, to start from.
    for (std::int32_t frame = std::min(lastFrame, kTourMostTicks); frame >= 0; --frame) {
      animation->ApplyFrame(*model, frame);
    }
    model->ComputePose();
  } catch (const std::exception&) {
    return TPairFailure::Animation;
  }
  const std::string modelRootDir = ModelRootDirFor(modelPath);
  try {
    // The renderer's textures are replaced: the previous character's go.
    Renderer->BuildViewList();
    Renderer->LoadTextures(model->Materials, settings_.ResourcePaths(modelRootDir));
  } catch (const std::exception&) {
    // Its textures are gone; the character on the screen gets its own back.
    if (Model) {
      try {
        Renderer->LoadTextures(Model->Materials, ResourcePaths());
      } catch (const std::exception&) {
      }
    }
    return TPairFailure::Model;
  }
  model->FileName = modelPath;
  modelRootDir_ = modelRootDir;
  Model = std::move(model);
  Animation = std::move(animation);
  DistanceTenths = DistanceTenthsFor(Model->GetRadius());
  CurrentFrame = 0;
  FramePosition = 0;
  loopedSinceTour_ = false;
  LastFrame = lastFrame;
  ShownModelPath = modelPath;
  ShownAnimationPath = animationPath;
  return TPairFailure::None;
}

void TScreenForm::FormPaint() {
  if (!Renderer) return;
  // Asked on every paint, so that a monitor plugged in or out is followed.
  const std::vector<TWindowBounds> monitors = window_.Monitors();
  if (monitors.size() > 1) {
    Renderer->DrawModelInViews(Model.get(), ViewsFor(window_.Bounds(), monitors));
  } else {
    Renderer->DrawModel(Model.get());
  }
  painted_ = true;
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
