#pragma once
// The display state of the Windows saver window: dark while the console's
// display is off (the power setting GUID_CONSOLE_DISPLAY_STATE, which the
// window is registered for and told of by WM_POWERBROADCAST) or while the
// window is minimized or hidden; on battery while the system says the AC
// line is offline (asked every few seconds). A dimmed display still shows
// what is drawn: it is not dark. Whether another window fully covers the
// saver's is not followed: the saver's window is top-most.

#include <windows.h>

#include "platform/DisplayState.h"

class TConsoleDisplayState : public TDisplayState {
 public:
  // Registers `window` for the console display's power notifications
  // (Windows Vista on; where the system refuses, the display is never taken
  // as off).
  explicit TConsoleDisplayState(HWND window);
  ~TConsoleDisplayState() override;
  TConsoleDisplayState(const TConsoleDisplayState&) = delete;
  TConsoleDisplayState& operator=(const TConsoleDisplayState&) = delete;

  bool Dark() override;
  bool OnBattery() override;

  // WM_POWERBROADCAST's parameters, as the window received them: true when
  // they told of the console display (off, on or dimmed), which is then
  // followed.
  bool PowerBroadcast(WPARAM wParam, LPARAM lParam);

 private:
  HWND window_;
  HPOWERNOTIFY notification_ = nullptr;
  bool displayOff_ = false;
  bool onBattery_ = false;
  ULONGLONG nextBatteryRead_ = 0;  // GetTickCount64's milliseconds
};
