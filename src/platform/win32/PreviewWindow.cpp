#include "platform/win32/PreviewWindow.h"

#include <windows.h>

#include <cstddef>
#include <vector>

namespace {

const char kPreviewClass[] = "MorvanePreview";
constexpr UINT_PTR kAnimationTimer = 1;
constexpr UINT kAnimationInterval = 100;  // ms, as in the saver window
constexpr unsigned kGLBgr = 0x80E0;         // GL_BGR_EXT: the byte order of a 24-bit DIB
constexpr unsigned kGLUnsignedByte = 0x1401;

// Draws into a hidden window of the preview's size and copies each frame
// into the preview with GDI. A child window whose parent belongs to another
// process (the settings' preview box) is not always one OpenGL can present
// into (Wine's GL child windows then draw where nothing shows); a copy of a
// frame this small shows wherever GDI does, for next to nothing.
class TCopiedGLTarget : public TGLTarget {
 public:
  TCopiedGLTarget(HWND shown, int width, int height)
      : hidden_(width, height), inner_(::CreateGLTarget(hidden_.Window())), shown_(shown), width_(width),
        height_(height), pixels_(static_cast<std::size_t>(Stride(width)) * static_cast<std::size_t>(height)) {}

  void* DeviceContext() override { return inner_->DeviceContext(); }
  void ChoosePixelFormat() override { inner_->ChoosePixelFormat(); }
  void* Visual() override { return inner_->Visual(); }
  unsigned long Drawable() override { return inner_->Drawable(); }
  // The finished frame, still in the back buffer, goes to the preview; then
  // the hidden window's buffers swap as they would have. glReadPixels is
  // looked up on the first frame, once the renderer has loaded OpenGL.
  void SwapBuffers() override {
    if (!readPixels_) {
      readPixels_ = reinterpret_cast<ReadPixelsProc>(
          reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("opengl32.dll"), "glReadPixels")));
    }
    if (readPixels_) {
      // Rows bottom up, each padded to four bytes: as GL packs them by
      // default, and as a bottom-up DIB lays them out.
      readPixels_(0, 0, width_, height_, kGLBgr, kGLUnsignedByte, pixels_.data());
      BITMAPINFO info{};
      info.bmiHeader.biSize = sizeof info.bmiHeader;
      info.bmiHeader.biWidth = width_;
      info.bmiHeader.biHeight = height_;
      info.bmiHeader.biPlanes = 1;
      info.bmiHeader.biBitCount = 24;
      info.bmiHeader.biCompression = BI_RGB;
      Show(shown_, info);
      // Wine shows nothing a child draws when its parent belongs to another
      // process; drawn through the parent's own device context the frame
      // shows there. On Windows those pixels land on the parent's client
      // area, which the child covers, or are clipped away.
      const HWND parent = GetParent(shown_);
      DWORD owner = 0;
      GetWindowThreadProcessId(parent, &owner);
      if (parent && owner != GetCurrentProcessId()) Show(parent, info);
    }
    inner_->SwapBuffers();
  }

 private:
  using ReadPixelsProc = void(WINAPI*)(int, int, int, int, unsigned, unsigned, void*);
  static int Stride(int width) { return (width * 3 + 3) / 4 * 4; }
  void Show(HWND window, const BITMAPINFO& info) {
    HDC dc = GetDC(window);
    SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(width_), static_cast<DWORD>(height_), 0, 0, 0,
                      static_cast<UINT>(height_), pixels_.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(window, dc);
  }

  THiddenWindow hidden_;
  std::unique_ptr<TGLTarget> inner_;
  HWND shown_;
  int width_, height_;
  std::vector<unsigned char> pixels_;
  ReadPixelsProc readPixels_ = nullptr;
};

}  // namespace

class TWin32PreviewWindow : public TSaverWindow {
 public:
  // A child filling the client area of `parent`, and following it as that
  // changes; with `endsLoop` its end ends the thread's message loop.
  TWin32PreviewWindow(HWND parent, bool endsLoop);
  ~TWin32PreviewWindow() override;
  TWin32PreviewWindow(const TWin32PreviewWindow&) = delete;
  TWin32PreviewWindow& operator=(const TWin32PreviewWindow&) = delete;

  HWND Handle() const { return window_; }
  // Makes the scene, shows it and starts the timer.
  void Start(const TMakeSaverEvents& makeEvents);

  // The scene draws at the window's size as it is now; a window that grows
  // later shows its first frames' corner, and black beside it.
  std::unique_ptr<TGLTarget> CreateGLTarget() override {
    RECT client{};
    GetClientRect(window_, &client);
    return std::make_unique<TCopiedGLTarget>(window_, client.right > 0 ? client.right : 1,
                                             client.bottom > 0 ? client.bottom : 1);
  }
  bool Showing() const override { return IsWindowVisible(window_) != FALSE; }
  // The scene's viewport: the whole client area, from its own corner.
  TWindowBounds Bounds() const override {
    RECT client{};
    GetClientRect(window_, &client);
    TWindowBounds bounds;
    bounds.Width = client.right;
    bounds.Height = client.bottom;
    return bounds;
  }
  void Invalidate() override { InvalidateRect(window_, nullptr, FALSE); }
  // The desktop's state is the full-screen saver's business, not a preview's.
  void SetScreenSaverRunning(bool) override {}
  void ShowCursor(bool) override {}
  // A preview ends with its parent only: the scene asking to close (no game
  // archive, say) leaves it black instead.
  void Close() override {}
  // No box over someone else's window: an error leaves the preview black.
  void ShowError(const std::string&) override {}

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  // Keeps up with the parent: gone (the window goes too), resized, or shown
  // for the first time (the scene fits its view).
  void FollowParent();

  HWND parent_;
  HWND window_ = nullptr;
  bool endsLoop_;
  bool wasShowing_ = false;
  std::unique_ptr<TSaverWindowEvents> events_;
};

TWin32PreviewWindow::TWin32PreviewWindow(HWND parent, bool endsLoop) : parent_(parent), endsLoop_(endsLoop) {
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA windowClass;
  ZeroMemory(&windowClass, sizeof windowClass);
  windowClass.style = CS_OWNDC;  // one device context for the window's whole life, as OpenGL wants
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  // Black until the scene draws, and where it cannot.
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = kPreviewClass;
  RegisterClassA(&windowClass);  // fails harmlessly when already registered
  RECT client{};
  GetClientRect(parent, &client);
  window_ = CreateWindowExA(0, kPreviewClass, "Preview", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, client.right,
                            client.bottom, parent, nullptr, instance, this);
}

TWin32PreviewWindow::~TWin32PreviewWindow() {
  if (window_ && IsWindow(window_)) DestroyWindow(window_);
}

void TWin32PreviewWindow::Start(const TMakeSaverEvents& makeEvents) {
  events_ = makeEvents(*this);
  wasShowing_ = Showing();
  events_->OnShow();
  SetTimer(window_, kAnimationTimer, kAnimationInterval, nullptr);
}

void TWin32PreviewWindow::FollowParent() {
  if (!IsWindow(parent_)) {
    DestroyWindow(window_);
    return;
  }
  RECT parent{}, own{};
  GetClientRect(parent_, &parent);
  GetClientRect(window_, &own);
  if (parent.right != own.right || parent.bottom != own.bottom) {
    MoveWindow(window_, 0, 0, parent.right, parent.bottom, TRUE);  // the scene hears of it through WM_SIZE
  }
  const bool showing = Showing();
  if (showing && !wasShowing_ && events_) events_->OnResize();
  wasShowing_ = showing;
}

LRESULT CALLBACK TWin32PreviewWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<TWin32PreviewWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (message == WM_NCDESTROY) SetWindowLongPtrA(window, GWLP_USERDATA, 0);
  if (self && self->window_ == window) return self->Handle(message, wParam, lParam);
  return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT TWin32PreviewWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(window_, &paint);
      if (events_) events_->OnPaint();
      EndPaint(window_, &paint);
      return 0;
    }
    case WM_SIZE:
      if (events_) events_->OnResize();
      return 0;
    case WM_TIMER:
      if (wParam != kAnimationTimer) break;
      FollowParent();
      if (events_ && IsWindow(window_)) events_->OnTimer();
      return 0;
    case WM_DESTROY:
      // The scene lets go of the window's context while the window is still there.
      KillTimer(window_, kAnimationTimer);
      events_.reset();
      if (endsLoop_) PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window_, message, wParam, lParam);
}

void RunPreviewWindow(std::uintptr_t parent, TMakeSaverEvents makeEvents) {
  const HWND owner = reinterpret_cast<HWND>(parent);
  if (!owner || !IsWindow(owner)) return;
  TWin32PreviewWindow window(owner, true);
  if (!window.Handle()) return;
  window.Start(makeEvents);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

TEmbeddedPreview::TEmbeddedPreview(std::uintptr_t parent, const TMakeSaverEvents& makeEvents) {
  window_ = std::make_unique<TWin32PreviewWindow>(reinterpret_cast<HWND>(parent), false);
  if (window_->Handle()) window_->Start(makeEvents);
}

TEmbeddedPreview::~TEmbeddedPreview() = default;

std::uintptr_t TEmbeddedPreview::Handle() const {
  return reinterpret_cast<std::uintptr_t>(window_ ? window_->Handle() : nullptr);
}
