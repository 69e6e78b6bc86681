// The Windows saver window itself, on the test run's display: full screen,
// top-most, borderless, the cursor hidden; the timer ticks; a request to
// start a screen saver is swallowed, the background is never erased, the
// mouse is ignored and a key (Alt alone too) reaches the key handler.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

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
} seen;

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
  EXPECT_FALSE(IsWindow(seen.handle));
  ShowCursor(TRUE);  // what CloseSaver would do
}

}  // namespace
