// The Windows saver window itself, on the test run's display: full screen,
// top-most, borderless, the cursor hidden; the timer ticks; a request to
// start a screen saver is swallowed, the background is never erased, the
// mouse is ignored and a key (Alt alone too) reaches the key handler; the
// console display's power, as Windows broadcasts it, makes it dark.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/SaverWindow.h"

namespace {

struct Seen {
  TSaverWindow* window = nullptr;
  HWND handle = nullptr;
  int shows = 0, ticks = 0, keys = 0, paints = 0;
  LRESULT screenSave = 0, erase = -1;
  LONG style = 0, exStyle = 0;
  RECT rect{};
  int cursorCountWhenShown = 0;
  // Dark after each console display state broadcast (PowerBroadcasts).
  std::vector<bool> darkAfter;
  bool darkAfterAnotherSetting = true;
} seen;

// Tells the window the console display's state changed, as Windows does
// (off 0, on 1, dimmed 2), or, with `setting`, another power setting.
void BroadcastPowerSetting(HWND window, DWORD state, const GUID& setting) {
  std::vector<unsigned char> bytes(sizeof(POWERBROADCAST_SETTING) + sizeof(DWORD));
  auto* broadcast = reinterpret_cast<POWERBROADCAST_SETTING*>(bytes.data());
  broadcast->PowerSetting = setting;
  broadcast->DataLength = sizeof(DWORD);
  std::memcpy(broadcast->Data, &state, sizeof state);
  SendMessageA(window, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, reinterpret_cast<LPARAM>(bytes.data()));
}

void PowerBroadcasts(TSaverWindow& window, HWND handle) {
  const GUID consoleDisplay = {0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};
  const GUID lidSwitch = {0xba3e0f4d, 0xb817, 0x4094, {0xa2, 0xd1, 0xd5, 0x63, 0x79, 0xe6, 0xa0, 0xf3}};
  for (const DWORD state : {0, 1, 2, 0}) {
    BroadcastPowerSetting(handle, state, consoleDisplay);
    seen.darkAfter.push_back(window.DisplayState().Dark());
  }
  // Still off: another setting's broadcast says nothing of the display.
  BroadcastPowerSetting(handle, 1, lidSwitch);
  seen.darkAfterAnotherSetting = window.DisplayState().Dark();
  BroadcastPowerSetting(handle, 1, consoleDisplay);
}

class Events : public TSaverWindowEvents {
 public:
  void OnShow() override {
    ++seen.shows;
    seen.handle = FindWindowA("MorvaneScreenForm", "Screen");
    seen.style = GetWindowLongA(seen.handle, GWL_STYLE);
    seen.exStyle = GetWindowLongA(seen.handle, GWL_EXSTYLE);
    GetWindowRect(seen.handle, &seen.rect);
    seen.cursorCountWhenShown = ShowCursor(TRUE);  // one above what it was
    ShowCursor(FALSE);
    seen.screenSave = SendMessageA(seen.handle, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
    HDC dc = GetDC(seen.handle);
    seen.erase = SendMessageA(seen.handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    ReleaseDC(seen.handle, dc);
    PostMessageA(seen.handle, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    PostMessageA(seen.handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageA(seen.handle, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    seen.window->Invalidate();
    PowerBroadcasts(*seen.window, seen.handle);
  }
  void OnResize() override {}
  void OnPaint() override { ++seen.paints; }
  void OnTimer() override {
    // The mouse messages went by without ending anything; after a few ticks,
    // Alt alone.
    if (++seen.ticks == 3) PostMessageA(seen.handle, WM_SYSKEYDOWN, VK_MENU, 0);
  }
  void OnKey() override {
    ++seen.keys;
    seen.window->Close();
  }
};

std::unique_ptr<TSaverWindowEvents> MakeEvents(TSaverWindow& window) {
  seen.window = &window;
  return std::make_unique<Events>();
}

TEST(SaverWindow, CoversTheScreenTicksAndEndsOnAKey) {
  RunSaverWindow(MakeEvents);
  EXPECT_EQ(seen.shows, 1);
  EXPECT_TRUE(seen.style & WS_POPUP);
  EXPECT_FALSE(seen.style & WS_CAPTION);
  EXPECT_TRUE(seen.exStyle & WS_EX_TOPMOST);
  EXPECT_EQ(seen.rect.left, 0);
  EXPECT_EQ(seen.rect.top, 0);
  EXPECT_EQ(seen.rect.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(seen.rect.bottom, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(seen.cursorCountWhenShown, 0);  // hidden once: -1 before
  EXPECT_EQ(seen.screenSave, 1);
  EXPECT_EQ(seen.erase, 0);
  EXPECT_GE(seen.paints, 1);
  EXPECT_EQ(seen.ticks, 3);  // the key came on the third tick and ended the loop
  EXPECT_EQ(seen.keys, 1);
  // Off, on, dimmed (still seen), off again.
  EXPECT_EQ(seen.darkAfter, (std::vector<bool>{true, false, false, true}));
  EXPECT_TRUE(seen.darkAfterAnotherSetting);
  EXPECT_FALSE(IsWindow(seen.handle));
  ShowCursor(TRUE);  // what CloseSaver would do
}

}  // namespace
