#include "platform/GLTarget.h"

#include <windows.h>

#include "core/Errors.h"

namespace {

class TWindowsGLTarget : public TGLTarget {
 public:
  explicit TWindowsGLTarget(HWND window) : window_(window) {}
  ~TWindowsGLTarget() override {
    if (dc_) ReleaseDC(window_, dc_);
  }
  // Taken when first asked for, and kept for the target's whole life.
  void* DeviceContext() override {
    if (!dc_) dc_ = GetDC(window_);
    return dc_;
  }

  // The descriptor asks for an RGBA, double-buffered format with a 32-bit
  // depth buffer; Windows picks the nearest it has. Results are not
  // examined: a window without a usable format simply shows nothing.
  void ChoosePixelFormat() override {
    PIXELFORMATDESCRIPTOR descriptor;
    ZeroMemory(&descriptor, sizeof descriptor);
    descriptor.nSize = 40;
    descriptor.nVersion = 1;
    descriptor.dwFlags = PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    descriptor.iPixelType = PFD_TYPE_RGBA;
    descriptor.cColorBits = 8;
    descriptor.cAlphaBits = 0;
    descriptor.cAccumBits = 0;
    descriptor.cDepthBits = 32;
    descriptor.cStencilBits = 0;
    descriptor.cAuxBuffers = 0;
    descriptor.iLayerType = PFD_MAIN_PLANE;
    const int format = ::ChoosePixelFormat(dc_, &descriptor);
    SetPixelFormat(dc_, format, &descriptor);
    DescribePixelFormat(dc_, format, 40, &descriptor);
  }
  void* Visual() override { return nullptr; }
  unsigned long Drawable() override { return 0; }
  void SwapBuffers() override { ::SwapBuffers(dc_); }

 private:
  HWND window_;
  HDC dc_ = nullptr;
};

const char kHiddenClass[] = "MorvaneHiddenGLWindow";

}  // namespace

std::unique_ptr<TGLTarget> CreateGLTarget(const TNativeWindow& window) {
  return std::make_unique<TWindowsGLTarget>(reinterpret_cast<HWND>(window.Handle));
}

THiddenWindow::THiddenWindow(int width, int height) {
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA windowClass;
  ZeroMemory(&windowClass, sizeof windowClass);
  windowClass.style = CS_OWNDC;  // one device context for the window's whole life, as OpenGL wants
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kHiddenClass;
  RegisterClassA(&windowClass);  // fails harmlessly when already registered
  const HWND window = CreateWindowExA(0, kHiddenClass, "", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                                      instance, nullptr);
  if (!window) throw Exception("Couldn't create a window to draw into");
  window_.Handle = reinterpret_cast<std::uintptr_t>(window);
}

THiddenWindow::~THiddenWindow() { DestroyWindow(reinterpret_cast<HWND>(window_.Handle)); }
