#pragma once
// The scene's time: where the animation is and how far the camera has
// turned. Either one step a 100 ms tick (the next frame, a degree more of
// pitch and of yaw), or, with smooth motion, moved on by the time that
// passed: the animation at its own frames a second, between its frames,
// and the camera at the same 10 degrees a second as the steps. Smooth ticks
// come once a frame of the display; the tour still counts in 100 ms steps,
// which the clock gathers from them.

#include <chrono>
#include <cstdint>
#include <optional>

#include "anim/KeyAnimation.h"

// Smooth motion: the camera's turn, a tick's longest step (a longer pause,
// a slow paint or the machine asleep, moves the scene on by no more than
// this), the pace where the display's refresh is not known or not waited
// for, and the refresh rates taken as real.
inline constexpr double kCameraDegreesPerSecond = 10;
// The usual tick, which smooth motion also falls back to where its many
// ticks would be wasted (the screen dark, the machine on battery).
inline constexpr std::chrono::microseconds kTickInterval{100'000};
// While the screen is dark, ticks come less often and each does the work of
// those it stands for: kDarkTickSteps 100 ms steps, or one of smooth
// motion's longest steps. A waiting process costs mostly its wake-ups.
inline constexpr int kDarkTickSteps = 5;
inline constexpr std::chrono::microseconds kDarkSmoothTickInterval{250'000};
inline constexpr double kLongestSmoothStep = 0.25;
inline constexpr double kSmoothFallbackRate = 60;
inline constexpr double kLowestRefreshRate = 24;
inline constexpr double kHighestRefreshRate = 240;

// The pace of smooth ticks: one a refresh where the buffer swap waits for
// the display's refresh and its rate is known and real, else 60 a second.
std::chrono::microseconds SmoothTickInterval(double refreshRate, bool swapWaits);
// The frames a second an animation plays at smoothly: its own, where the
// header gives a rate it can mean (1 to 1000), else the game's usual 15.
double SmoothFramesPerSecond(const TKEYFile& animation);

class TSceneClock {
 public:
  // Smooth motion or 100 ms steps from here on; steps until told.
  void SetSmooth(bool smooth) { smooth_ = smooth; }
  bool Smooth() const { return smooth_; }
  // Smooth motion's time is counted from now.
  void StartTiming();
  // The time since the last tick (or since StartTiming), in seconds; the
  // next one is counted from now.
  double SecondsSinceLastTick();

  // A new animation, of frames 0 to lastFrame, starts from its frame 0.
  void Restart(std::int32_t lastFrame);
  // The animation's ends of loops so far are not the new pair's.
  void ForgetLoop() { loopedSinceTour_ = false; }

  // One 100 ms step: both camera angles by one degree and the next frame,
  // wrapping to 0 after the last. True when it wrapped.
  bool Step();
  // Smooth motion's step: the scene moved on by `seconds` (at most
  // kLongestSmoothStep), the animation (when there is one) at its own pace,
  // after the last frame on into frame 0. When 100 ms have gathered since
  // the tour's last step, whether the animation came round since: the
  // tour's step is due (one a tick at most).
  std::optional<bool> SmoothStep(double seconds, const TKEYFile* animation);

  // The frame to pose, the one after it (frame 0 after the last), and how
  // far the position lies past the first (smooth motion only).
  std::int32_t CurrentFrame() const { return currentFrame_; }
  std::int32_t NextFrame() const { return currentFrame_ >= lastFrame_ ? 0 : currentFrame_ + 1; }
  double FrameFraction() const { return framePosition_ - currentFrame_; }
  std::int32_t LastFrame() const { return lastFrame_; }
  // Smooth motion: where the animation is, in frames from frame 0
  // (CurrentFrame is its whole part).
  double FramePosition() const { return framePosition_; }

  // The camera's angles in degrees: the steps' count, or smooth motion's turn.
  double Pitch() const { return smooth_ ? cameraDegrees_ : static_cast<double>(pitchTicks_); }
  double Yaw() const { return smooth_ ? cameraDegrees_ : static_cast<double>(yawTicks_); }
  std::int32_t PitchTicks() const { return pitchTicks_; }
  std::int32_t YawTicks() const { return yawTicks_; }
  double CameraDegrees() const { return cameraDegrees_; }

 private:
  bool smooth_ = false;
  std::int32_t pitchTicks_ = 0;
  std::int32_t yawTicks_ = 0;
  std::int32_t currentFrame_ = 0;
  std::int32_t lastFrame_ = 0;
  double framePosition_ = 0;
  double cameraDegrees_ = 0;
  std::chrono::steady_clock::time_point lastTick_;
  double tourSeconds_ = 0;        // time toward the tour's next 100 ms step
  bool loopedSinceTour_ = false;  // the animation came round since that step
};
