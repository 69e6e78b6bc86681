#include "platform/x11/X11DisplayState.h"

// After Xlib.h, which the DPMS header counts on.
#include <X11/extensions/dpms.h>

#include "platform/posix/PowerSupply.h"

namespace {

// How stale what the server and the kernel said may grow: a display that
// comes back is drawn on within a second; a charger plugged in or out is
// followed within a few.
constexpr std::chrono::seconds kPowerReadInterval(1);
constexpr std::chrono::seconds kBatteryReadInterval(5);

}  // namespace

TX11DisplayState::TX11DisplayState(Display* display) : display_(display) {
  int eventBase = 0;
  int errorBase = 0;
  dpms_ = DPMSQueryExtension(display_, &eventBase, &errorBase) && DPMSCapable(display_);
}

bool TX11DisplayState::Dark() { return !mapped_ || obscured_ || PoweredDown(); }

bool TX11DisplayState::PoweredDown() {
  if (!dpms_) return false;
  const TClock::time_point now = TClock::now();
  if (now < nextPowerRead_) return poweredDown_;
  nextPowerRead_ = now + kPowerReadInterval;
  CARD16 level = DPMSModeOn;
  BOOL enabled = False;
  // With DPMS disabled the server never powers the display down, whatever
  // level it last had.
  poweredDown_ = DPMSInfo(display_, &level, &enabled) && enabled && level != DPMSModeOn;
  return poweredDown_;
}

bool TX11DisplayState::OnBattery() {
  const TClock::time_point now = TClock::now();
  if (now < nextBatteryRead_) return onBattery_;
  nextBatteryRead_ = now + kBatteryReadInterval;
  onBattery_ = OnBatteryPower();
  return onBattery_;
}
