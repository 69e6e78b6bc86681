#include "platform/win32/ConsoleDisplayState.h"

#include <cstring>

namespace {

// GUID_CONSOLE_DISPLAY_STATE, spelled out: the import library that defines
// it is not one the program links.
constexpr GUID kConsoleDisplayState = {0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};
// Its values: the display off, on, dimmed.
constexpr DWORD kDisplayOff = 0;
// How stale the AC line's state may grow: a charger plugged in or out is
// followed within a few seconds.
constexpr ULONGLONG kBatteryReadInterval = 5000;  // ms

}  // namespace

TConsoleDisplayState::TConsoleDisplayState(HWND window) : window_(window) {
  // The current state comes as a first notification right away.
  notification_ = RegisterPowerSettingNotification(window_, &kConsoleDisplayState, DEVICE_NOTIFY_WINDOW_HANDLE);
}

TConsoleDisplayState::~TConsoleDisplayState() {
  if (notification_) UnregisterPowerSettingNotification(notification_);
}

bool TConsoleDisplayState::Dark() {
  return displayOff_ || IsIconic(window_) || !IsWindowVisible(window_);
}

bool TConsoleDisplayState::OnBattery() {
  const ULONGLONG now = GetTickCount64();
  if (now < nextBatteryRead_) return onBattery_;
  nextBatteryRead_ = now + kBatteryReadInterval;
  SYSTEM_POWER_STATUS status{};
  // 0 offline, 1 online, 255 unknown (a desktop may say so): only offline
  // is the battery.
  onBattery_ = GetSystemPowerStatus(&status) && status.ACLineStatus == 0;
  return onBattery_;
}

bool TConsoleDisplayState::PowerBroadcast(WPARAM wParam, LPARAM lParam) {
  if (wParam != PBT_POWERSETTINGCHANGE || lParam == 0) return false;
  const auto* setting = reinterpret_cast<const POWERBROADCAST_SETTING*>(lParam);
  if (!IsEqualGUID(setting->PowerSetting, kConsoleDisplayState) || setting->DataLength < sizeof(DWORD)) return false;
  DWORD state = 0;
  std::memcpy(&state, setting->Data, sizeof state);
  displayOff_ = state == kDisplayOff;
  return true;
}
