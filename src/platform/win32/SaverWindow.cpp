#include "platform/win32/SaverWindow.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "core/Errors.h"
#include "platform/win32/ConsoleDisplayState.h"
#include "platform/win32/WideText.h"

namespace {

const char kWindowClass[] = "MorvaneScreenForm";
constexpr UINT_PTR kAnimationTimer = 1;
constexpr UINT kAnimationInterval = 100;  // ms
constexpr UINT kScreenSaverRunning = 97;  // SPI_SETSCREENSAVERRUNNING

class TWin32SaverWindow : public TSaverWindow {
 public:
  TWin32SaverWindow();
  ~TWin32SaverWindow() override;

  std::unique_ptr<TGLTarget> CreateGLTarget() override {
    TNativeWindow native;
    native.Handle = reinterpret_cast<std::uintptr_t>(window_);
    return ::CreateGLTarget(native);
  }
  bool Showing() const override { return IsWindowVisible(window_) != FALSE; }
  TWindowBounds Bounds() const override {
    RECT client{};
    GetClientRect(window_, &client);
    TWindowBounds bounds;
    bounds.Width = client.right;
    bounds.Height = client.bottom;
    return bounds;
  }
  std::vector<TWindowBounds> Monitors() const override;
  double RefreshRate() const override {
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    if (!EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode)) return 0;
    // 0 and 1 stand for the hardware's own rate, which the system does not name.
    return mode.dmDisplayFrequency > 1 ? mode.dmDisplayFrequency : 0;
  }
  void SetTickInterval(std::chrono::microseconds interval) override;
  void Invalidate() override { InvalidateRect(window_, nullptr, FALSE); }
  TDisplayState& DisplayState() override { return *displayState_; }
  void SetScreenSaverRunning(bool running) override {
    UINT previous = 0;  // a scratch word for the previous state, not examined
    SystemParametersInfoA(kScreenSaverRunning, running ? 1 : 0, &previous, 0);
  }
  void ShowCursor(bool show) override { ::ShowCursor(show ? TRUE : FALSE); }
  // The close is carried out by the message loop, not here: an error box
  // shown after it (a missing archive) stays up until it is dismissed, and
  // the program ends after that.
  void Close() override {
    closeRequested_ = true;
    PostMessageA(window_, WM_NULL, 0, 0);
  }
  void ShowError(const std::string& message) override {
    MessageBoxW(window_, Utf8ToWide(message).c_str(), Utf8ToWide(ApplicationTitle()).c_str(), MB_OK | MB_ICONSTOP);
  }

  void Run(TMakeSaverEvents makeEvents);

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void FormCreate();
  void StartTimer();
  void StopTimer();
  void ArmFrameTimer();

  HWND window_ = nullptr;
  // Dark while the display is off or the window minimized or hidden.
  std::unique_ptr<TConsoleDisplayState> displayState_;
  // Ticks of the usual 100 ms come from a window timer. Faster ones come
  // from a waitable timer, armed a tick at a time on a grid: a window
  // timer's period is rounded to the system's 15.6 ms clock.
  std::chrono::microseconds tickInterval_{100'000};
  HANDLE frameTimer_ = nullptr;
  std::chrono::steady_clock::time_point nextTick_;
  bool timing_ = false;
  TSaverWindowEvents* events_ = nullptr;
  bool closeRequested_ = false;
};

TWin32SaverWindow::TWin32SaverWindow() {
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA windowClass;
  ZeroMemory(&windowClass, sizeof windowClass);
  windowClass.style = CS_OWNDC;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(1));
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = kWindowClass;
  RegisterClassA(&windowClass);
  window_ = CreateWindowExA(WS_EX_TOPMOST, kWindowClass, "Screen", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr,
                            instance, this);
  if (!window_) throw EInOutError(static_cast<std::int32_t>(GetLastError()), "Couldn't create the saver window");
  displayState_ = std::make_unique<TConsoleDisplayState>(window_);
  FormCreate();
}

TWin32SaverWindow::~TWin32SaverWindow() {
  displayState_.reset();  // its registration goes before the window
  if (IsWindow(window_)) DestroyWindow(window_);
}

BOOL CALLBACK CollectMonitor(HMONITOR, HDC, LPRECT rect, LPARAM monitors) {
  reinterpret_cast<std::vector<RECT>*>(monitors)->push_back(*rect);
  return TRUE;
}

// Asked on every paint: one monitor, the usual case, is answered without
// enumerating anything.
std::vector<TWindowBounds> TWin32SaverWindow::Monitors() const {
  if (GetSystemMetrics(SM_CMONITORS) <= 1) return {};
  std::vector<RECT> rects;
  EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&rects));
  if (rects.size() <= 1) return {};
  RECT window{};
  GetWindowRect(window_, &window);
  std::vector<TWindowBounds> monitors;
  for (const RECT& rect : rects) {
    TWindowBounds monitor;
    monitor.Left = rect.left - window.left;
    monitor.Top = rect.top - window.top;
    monitor.Width = rect.right - rect.left;
    monitor.Height = rect.bottom - rect.top;
    monitors.push_back(monitor);
  }
  return monitors;
}

// Every monitor, whatever size the window was made with: the virtual screen,
// whose corner lies left of or above the primary monitor's where another
// monitor does (one monitor: the primary screen itself). The system is told
// a saver runs, and the cursor goes.
void TWin32SaverWindow::FormCreate() {
  int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  int width = GetSystemMetrics(SM_CXVIRTUALSCREEN), height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  if (width <= 0 || height <= 0) {
    left = top = 0;
    width = GetSystemMetrics(SM_CXSCREEN);
    height = GetSystemMetrics(SM_CYSCREEN);
  }
  SetWindowPos(window_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  SetScreenSaverRunning(true);
  ::ShowCursor(FALSE);
}

void TWin32SaverWindow::SetTickInterval(std::chrono::microseconds interval) {
  if (interval.count() <= 0) return;
  tickInterval_ = interval;
  if (timing_) StartTimer();
}

void TWin32SaverWindow::StartTimer() {
  StopTimer();
  timing_ = true;
  if (tickInterval_ >= std::chrono::milliseconds(kAnimationInterval)) {
    SetTimer(window_, kAnimationTimer, static_cast<UINT>(tickInterval_.count() / 1000), nullptr);
    return;
  }
  // A high-resolution timer where the system has them (Windows 10 1803 on),
  // else an ordinary one.
  constexpr DWORD kHighResolution = 0x00000002;  // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
  frameTimer_ = CreateWaitableTimerExW(nullptr, nullptr, kHighResolution, TIMER_ALL_ACCESS);
  if (!frameTimer_) frameTimer_ = CreateWaitableTimerW(nullptr, FALSE, nullptr);
  if (!frameTimer_) {
    SetTimer(window_, kAnimationTimer, USER_TIMER_MINIMUM, nullptr);
    return;
  }
  nextTick_ = std::chrono::steady_clock::now() + tickInterval_;
  ArmFrameTimer();
}

void TWin32SaverWindow::StopTimer() {
  KillTimer(window_, kAnimationTimer);
  if (frameTimer_) CloseHandle(frameTimer_);
  frameTimer_ = nullptr;
  timing_ = false;
}

// Due at the next point of the grid; a loop that fell behind by more than a
// tick skips the missed ones rather than running them back to back.
void TWin32SaverWindow::ArmFrameTimer() {
  const auto now = std::chrono::steady_clock::now();
  if (nextTick_ <= now) nextTick_ = now + tickInterval_;
  LARGE_INTEGER due;
  // Relative, in units of 100 ns, as a negative number; at least one unit.
  const auto wait = std::chrono::duration_cast<std::chrono::duration<LONGLONG, std::ratio<1, 10'000'000>>>(nextTick_ - now);
  due.QuadPart = -std::max<LONGLONG>(wait.count(), 1);
  SetWaitableTimer(frameTimer_, &due, 0, nullptr, nullptr, FALSE);
}

void TWin32SaverWindow::Run(TMakeSaverEvents makeEvents) {
  std::unique_ptr<TSaverWindowEvents> events = makeEvents(*this);
  events_ = events.get();
  ShowWindow(window_, SW_SHOW);
  SetForegroundWindow(window_);
  events_->OnShow();
  StartTimer();
  MSG message;
  while (!closeRequested_) {
    if (frameTimer_) {
      // Messages (paints among them) or the next tick, whichever comes first.
      const DWORD woke = MsgWaitForMultipleObjectsEx(1, &frameTimer_, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
      if (woke == WAIT_OBJECT_0) {
        nextTick_ += tickInterval_;
        ArmFrameTimer();
        events_->OnTimer();
        continue;
      }
      bool quit = false;
      while (!closeRequested_ && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
          quit = true;
          break;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
      }
      if (quit) break;
      continue;
    }
    if (GetMessageA(&message, nullptr, 0, 0) <= 0) break;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  StopTimer();
  events_ = nullptr;
  events.reset();  // the renderer lets go of the window's context while the window is still there
  DestroyWindow(window_);
}

LRESULT CALLBACK TWin32SaverWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<TWin32SaverWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (self && self->events_) return self->Handle(message, wParam, lParam);
  if (message == WM_ERASEBKGND) return 0;
  return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT TWin32SaverWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // Any key ends the saver, Alt and F10 included; the key goes no further.
      events_->OnKey();
      return 0;
    case WM_SYSCOMMAND:
      // The system asking for a screen saver while this one runs: handled.
      if ((wParam & 0xFFF0) == SC_SCREENSAVE) return 1;
      break;
    case WM_ERASEBKGND:
      return 0;  // every paint clears the whole window itself
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(window_, &paint);
      events_->OnPaint();
      EndPaint(window_, &paint);
      return 0;
    }
    case WM_SIZE:
      events_->OnResize();
      return 0;
    case WM_TIMER:
      if (wParam == kAnimationTimer) {
        events_->OnTimer();
        return 0;
      }
      break;
    case WM_CLOSE:
      Close();
      return 0;
    case WM_POWERBROADCAST:
      // The display switched on again is painted at once (the scene knows
      // it is lit again when it paints).
      if (displayState_->PowerBroadcast(wParam, lParam)) {
        if (!displayState_->Dark()) Invalidate();
        return TRUE;
      }
      break;
    default:
      break;
  }
  return DefWindowProcA(window_, message, wParam, lParam);
}

}  // namespace

void ShowErrorBox(const std::string& message) {
  MessageBoxW(nullptr, Utf8ToWide(message).c_str(), Utf8ToWide(ApplicationTitle()).c_str(), MB_OK | MB_ICONSTOP);
}

void RunSaverWindow(TMakeSaverEvents makeEvents) {
  TWin32SaverWindow window;
  window.Run(makeEvents);
}
