#pragma once
// The display state of the X11 saver window: dark while the display is
// powered down (DPMS in standby, suspend or off: asked of the server at most
// once a second, as each answer is a round trip) or while the window is
// unmapped or fully covered (its events, handed on by the window); on
// battery as the kernel's power supplies say (read every few seconds).

#include <X11/Xlib.h>

#include <chrono>

#include "platform/DisplayState.h"

class TX11DisplayState : public TDisplayState {
 public:
  // Asks whether the server speaks DPMS; without it the display is never
  // taken as powered down.
  explicit TX11DisplayState(Display* display);

  bool Dark() override;
  bool OnBattery() override;

  // What the window's events say: MapNotify and UnmapNotify, and
  // VisibilityNotify (fully obscured, or not).
  void SetMapped(bool mapped) { mapped_ = mapped; }
  void SetFullyObscured(bool obscured) { obscured_ = obscured; }

 private:
  using TClock = std::chrono::steady_clock;
  bool PoweredDown();

  Display* display_;
  bool dpms_ = false;
  bool mapped_ = true;
  bool obscured_ = false;
  bool poweredDown_ = false;
  bool onBattery_ = false;
  TClock::time_point nextPowerRead_{};
  TClock::time_point nextBatteryRead_{};
};
