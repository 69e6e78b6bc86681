#include "scene/SceneDriver.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

#include "core/Errors.h"
#include "files/Files.h"
#include "files/ResourceLookup.h"
#include "level/Colormap.h"
#include "platform/FileSystem.h"
#include "scene/ScenePlacement.h"

void TScreenForm::CloseSaver() {
  window_.SetScreenSaverRunning(false);
  window_.ShowCursor(true);
  window_.Close();
}

void TScreenForm::FormShow() {
  clock_.SetSmooth(settings_.Smooth);
  if (pinned_.Pinned()) {
    renderer_ = NewRenderer();
    if (clock_.Smooth()) StartSmoothMotion();
    tour_.Leave();
    ShowPinned();
    return;
  }
  if (settings_.Scene != TSceneKind::Character && ShowLevel()) return;
  const std::string archive = settings_.GameGobPath();
  if (!FileExists(archive)) CloseSaver();
  if (!renderer_) renderer_ = NewRenderer();
  if (clock_.Smooth()) StartSmoothMotion();
  const TPairPaths pair = StoredPairPaths(settings_);
  shown_.SetPaths(pair.Model, pair.Animation);
  tour_.Begin();
  LoadModel(pair.Model);
  LoadAnimation(pair.Animation);
}

std::unique_ptr<TOGLRenderer> TScreenForm::NewRenderer() {
  auto renderer = std::make_unique<TOGLRenderer>(window_.CreateGLTarget());
  renderer->Look = look_;
  UseLookPalette();
  return renderer;
}

void TScreenForm::UseLookPalette() {
  // The game's look colours the character through the game's own colormap
  // (the built-in palette where it has none).
  shown_.SetPalette(look_ == TLook::Game
                        ? LevelPalette({kGameColormap}, settings_.ResourcePaths()).value_or(DefaultPalette)
                        : DefaultPalette);
}

void TScreenForm::SetLook(TLook look) {
  look_ = look;
  if (!renderer_) return;  // FormShow makes the renderer in it
  renderer_->Look = look;
  UseLookPalette();
  if (pinned_.Pinned()) ShowPinned();
}

TSettings TScreenForm::InLook(TSettings settings) const {
  // The dialog's preview may have been told another look than the one
  // stored (SetLook).
  settings.Look = look_;
  return settings;
}

bool TScreenForm::ShowLevel() {
  renderer_ = NewRenderer();
  // The view's list first: the level's lists then take other names.
  renderer_->BuildViewList();
  auto level = std::make_unique<TLevelScene>(InLook(settings_));
  if (!level->Start()) return false;  // the character instead
  level_ = std::move(level);
  if (clock_.Smooth()) StartSmoothMotion();
  window_.Invalidate();
  return true;
}

void TScreenForm::LoadModel(const std::string& path) {
  if (path.empty()) return;
  shown_.LoadModel(path, *renderer_);
  UpdateScene();
}

void TScreenForm::LoadAnimation(const std::string& path) {
  if (path.empty()) return;
  shown_.LoadAnimation(path);
  clock_.Restart(shown_.LastFrame());
  ApplyCurrentFrame();
}

void TScreenForm::StartSmoothMotion() {
  const bool swapWaits = renderer_->WaitForRefresh();
  smoothInterval_ = SmoothTickInterval(window_.RefreshRate(), swapWaits);
  pace_ = TickPace();
  window_.SetTickInterval(pace_);
  clock_.StartTiming();
}

std::chrono::microseconds TScreenForm::TickPace() const {
  if (dark_) return clock_.Smooth() ? kDarkSmoothTickInterval : kDarkTickSteps * kTickInterval;
  // Smooth motion's many ticks only where the mains pay for them; the clock
  // measures its steps, so the motion keeps its speed at any pace.
  if (clock_.Smooth() && !onBattery_ && smoothInterval_.count() > 0) return smoothInterval_;
  return kTickInterval;
}

void TScreenForm::FollowDisplay(bool painting) {
  TDisplayState& display = window_.DisplayState();
  const bool wasDark = dark_;
  dark_ = display.Dark();
  onBattery_ = display.OnBattery();
  if (!renderer_) return;  // FormShow sets the pace
  if (const auto pace = TickPace(); pace != pace_) {
    pace_ = pace;
    window_.SetTickInterval(pace);
  }
  if (dark_ || !wasDark) return;
  // Back from the dark: the pose the clock has come to, and a frame at once.
  if (poseOwed_) {
    poseOwed_ = false;
    ShowTickPose();
  } else if (!painting) {
    window_.Invalidate();
  }
}

// The pose computes what the renderer draws from: in the flat look each
// mesh's placement alone (its arrays hold the geometry), in the game's every
// vertex. The camera's distance comes from the model's own coordinates.
TPoseDepth TScreenForm::PoseDepth() const { return renderer_ ? renderer_->PoseDepth() : TPoseDepth::Vertices; }

void TScreenForm::ApplyCurrentFrame() { shown_.Pose(clock_, PoseDepth()); }

void TScreenForm::UpdateScene() {
  if (!shown_.Model()) return;
  shown_.Model()->Pose(PoseDepth());
  MoveCamera();
}

void TScreenForm::MoveCamera() {
  renderer_->SetCamera(clock_.Pitch(), clock_.Yaw(), shown_.DistanceTenths() * 0.1);
  window_.Invalidate();
}

bool TScreenForm::Touring() const { return settings_.TourCast && !pinned_.Pinned(); }

void TScreenForm::AnimationTimerTimer() {
  if (level_) {
    // The flight's motion shared out over the ticks, or at the display's pace.
    level_->Advance(clock_.Smooth() ? std::min(clock_.SecondsSinceLastTick(), kLongestSmoothStep) : 0.1);
    window_.Invalidate();
    return;
  }
  if (clock_.Smooth()) {
    SmoothStep(clock_.SecondsSinceLastTick());
    return;
  }
  const bool looped = clock_.Step();
  if (Touring()) TourTick(looped);
  ShowTickPose();
}

void TScreenForm::SmoothStep(double seconds) {
  const std::optional<bool> tourStep = clock_.SmoothStep(seconds, shown_.Animation());
  if (tourStep && Touring()) TourTick(*tourStep);
  ShowTickPose();
}

void TScreenForm::ShowTickPose() {
  // Nobody sees it: posed once the screen comes back (FollowDisplay).
  if (dark_) {
    poseOwed_ = true;
    return;
  }
  const auto pose = [this] {
    ApplyCurrentFrame();
    // The animation's pose ends by computing the model's; with smooth
    // motion, where ticks are many, it is not computed a second time.
    if (clock_.Smooth() && shown_.Model() && shown_.Animation()) {
      MoveCamera();
    } else {
      UpdateScene();
    }
  };
  if (!tour_.Touring()) {
    pose();
    return;
  }
  // A pair of the tour was tried on every frame it can play before it came
  // on; should one fail all the same, the tour passes it over as it passes
  // over one that does not load.
  try {
    pose();
  } catch (const std::exception&) {
    tour_.Order().AnimationFailed(shown_.AnimationPath());
    MoveTourOn();
  }
}

TCastSources TScreenForm::CastSources() const { return shown_.ResourcePaths(); }

void TScreenForm::TourTick(bool looped) {
  // In the dark the next character waits (its load would make textures):
  // once the screen is back, the tour finds it due on its next tick.
  if (tour_.Tick(looped, [this] { return CastSources(); }) && !dark_) MoveTourOn();
}

void TScreenForm::MoveTourOn() {
  tour_.MoveOn(renderer_ != nullptr, shown_.ModelPath(), shown_.AnimationPath(),
               [this](const TTourStop& stop) { return ShowPair(stop.ModelPath, stop.AnimationPath); });
}

void TScreenForm::PinPair(const std::string& modelPath, const std::string& animationPath) {
  pinned_.Pin(modelPath, animationPath);
  tour_.Leave();
  if (!renderer_) return;  // FormShow loads it
  ShowPinned();
}

void TScreenForm::PinLevel(const std::string& path, const std::string& gameDir) {
  pinned_.PinLevel(path, gameDir);
  tour_.Leave();
  if (!renderer_) return;  // FormShow loads it
  ShowPinned();
}

void TScreenForm::ShowPinned() {
  if (pinned_.LevelPinned()) {
    ShowPinnedLevel();
    return;
  }
  level_.reset();
  const auto show = [this](const std::string& model, const std::string& animation) {
    return ShowPair(model, animation);
  };
  if (pinned_.Show(shown_, show) == TPinnedPreview::TShown::Empty) {
    window_.Invalidate();
    return;
  }
  UpdateScene();
}

void TScreenForm::ShowPinnedLevel() {
  // What was on the screen goes first, whatever comes of the level: one
  // that cannot be read leaves the frame empty, not the user's last choice.
  shown_.Clear();
  level_.reset();
  if (!pinned_.LevelPath().empty()) {
    // The view's list first: the level's lists then take other names.
    renderer_->BuildViewList();
    auto level = std::make_unique<TLevelScene>(InLook(pinned_.LevelSettings(settings_)));
    if (level->Start()) level_ = std::move(level);
  }
  window_.Invalidate();
}

TPairFailure TScreenForm::ShowPair(const std::string& modelPath, const std::string& animationPath) {
  const TPairFailure failure = shown_.Replace(modelPath, animationPath, kTourMostTicks, *renderer_);
  if (failure == TPairFailure::None) {
    clock_.Restart(shown_.LastFrame());
    clock_.ForgetLoop();
  }
  return failure;
}

void TScreenForm::FormPaint() {
  if (!renderer_ || dark_) return;
  // Asked on every paint, so that a monitor plugged in or out is followed.
  const std::vector<TWindowBounds> monitors = window_.Monitors();
  if (level_) {
    // Each monitor shows the whole view of the flight, as each shows the
    // whole character.
    if (monitors.size() > 1) {
      renderer_->DrawFrameInViews([this] { level_->Draw(); }, ViewsFor(window_.Bounds(), monitors));
    } else {
      renderer_->DrawFrame([this] { level_->Draw(); });
    }
    level_->FramePainted();
    return;
  }
  if (monitors.size() > 1) {
    renderer_->DrawModelInViews(shown_.Model(), ViewsFor(window_.Bounds(), monitors));
  } else {
    renderer_->DrawModel(shown_.Model());
  }
  tour_.FramePainted();
}

void TScreenForm::FormResize() {
  if (!window_.Showing() || !renderer_) return;
  const TWindowBounds bounds = window_.Bounds();
  renderer_->Resize(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
  renderer_->BuildViewList();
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
  Guarded([this] {
    FollowDisplay(false);
    FormShow();
  });
}
void TScreenForm::OnResize() {
  Guarded([this] { FormResize(); });
}
void TScreenForm::OnPaint() {
  Guarded([this] {
    FollowDisplay(true);
    FormPaint();
  });
}
void TScreenForm::OnTimer() {
  Guarded([this] {
    // The tick came at the pace in force until now: in the dark one stands
    // for several 100 ms steps.
    const int steps = clock_.Smooth() ? 1 : static_cast<int>(pace_ / kTickInterval);
    for (int step = 0; step < steps; ++step) AnimationTimerTimer();
    FollowDisplay(false);
  });
}
void TScreenForm::OnKey() { CloseSaver(); }
