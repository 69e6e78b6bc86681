#include "scene/SceneClock.h"

#include <algorithm>
#include <cmath>

namespace {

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

void TSceneClock::StartTiming() { lastTick_ = std::chrono::steady_clock::now(); }

double TSceneClock::SecondsSinceLastTick() {
  const auto now = std::chrono::steady_clock::now();
  const double seconds = std::chrono::duration<double>(now - lastTick_).count();
  lastTick_ = now;
  return seconds;
}

void TSceneClock::Restart(std::int32_t lastFrame) {
  currentFrame_ = 0;
  framePosition_ = 0;
  lastFrame_ = lastFrame;
}

bool TSceneClock::Step() {
  ++yawTicks_;
  ++pitchTicks_;
  ++currentFrame_;
  const bool looped = currentFrame_ > lastFrame_;
  if (looped) currentFrame_ = 0;
  return looped;
}

std::optional<bool> TSceneClock::SmoothStep(double seconds, const TKEYFile* animation) {
  seconds = std::clamp(seconds, 0.0, kLongestSmoothStep);
  // Kept within a turn, so that hours of turning lose no precision.
  cameraDegrees_ = std::fmod(cameraDegrees_ + seconds * kCameraDegreesPerSecond, 360.0);
  if (animation) {
    framePosition_ += seconds * SmoothFramesPerSecond(*animation);
    const double frames = static_cast<double>(lastFrame_) + 1;
    if (frames < 1) {
      framePosition_ = 0;  // no frame past 0: every step comes round, as a tick does
      loopedSinceTour_ = true;
    } else if (framePosition_ >= frames) {
      framePosition_ = std::fmod(framePosition_, frames);
      loopedSinceTour_ = true;
    }
    currentFrame_ = static_cast<std::int32_t>(framePosition_);
  }
  tourSeconds_ += seconds;
  if (tourSeconds_ < kTourStepSeconds) return std::nullopt;
  // One step of the tour a tick at most: a tick that stood for several (a
  // slow paint) does not index several slices at once.
  tourSeconds_ = std::min(tourSeconds_ - kTourStepSeconds, kTourStepSeconds);
  const bool looped = loopedSinceTour_;
  loopedSinceTour_ = false;
  return looped;
}
