#include "platform/GLTarget.h"
#include "platform/x11/GLXVisual.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "core/Errors.h"
#include "platform/DynamicLibrary.h"

namespace {

// GLX's values, named as GLX names them (GL/glx.h is not included: it
// would bring OpenGL's own declarations, which the program binds at run time).
constexpr int GLX_RGBA = 4;
constexpr int GLX_DOUBLEBUFFER = 5;
constexpr int GLX_DEPTH_SIZE = 12;

using ChooseVisualFunction = XVisualInfo* (*)(Display*, int, int*);
using SwapBuffersFunction = void (*)(Display*, unsigned long);

// The two GLX calls that are not among the bound entry points, from the same
// library the renderer binds (loading it again only counts a reference).
struct TGLXCalls {
  ChooseVisualFunction ChooseVisual = nullptr;
  SwapBuffersFunction SwapBuffers = nullptr;
};

const TGLXCalls& GLXCalls() {
  static const TGLXCalls calls = [] {
    TGLXCalls found;
    if (TLibraryHandle library = OpenDynamicLibrary("libGL.so.1")) {
      found.ChooseVisual = reinterpret_cast<ChooseVisualFunction>(FindLibrarySymbol(library, "glXChooseVisual"));
      found.SwapBuffers = reinterpret_cast<SwapBuffersFunction>(FindLibrarySymbol(library, "glXSwapBuffers"));
    }
    return found;
  }();
  return calls;
}

class TX11GLTarget : public TGLTarget {
 public:
  explicit TX11GLTarget(const TNativeWindow& window)
      : display_(static_cast<Display*>(window.Display)), window_(window.Handle) {}
  ~TX11GLTarget() override {
    if (visual_) XFree(visual_);
  }
  void* DeviceContext() override { return display_; }

  // A context must be made for the window's own visual. A window we made has
  // the visual GLX chose; one we were given (XScreenSaver's) has whatever
  // visual it was made with, and that one is taken as it is.
  void ChoosePixelFormat() override {
    if (visual_) return;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window_, &attributes)) return;
    const VisualID windowVisual = XVisualIDFromVisual(attributes.visual);
    XVisualInfo* chosen = ChooseGLVisual(display_, XScreenNumberOfScreen(attributes.screen));
    if (chosen && chosen->visualid == windowVisual) {
      visual_ = chosen;
      return;
    }
    if (chosen) XFree(chosen);
    XVisualInfo wanted;
    wanted.visualid = windowVisual;
    int count = 0;
    visual_ = XGetVisualInfo(display_, VisualIDMask, &wanted, &count);
  }
  void* Visual() override { return visual_; }
  unsigned long Drawable() override { return window_; }
  void SwapBuffers() override {
    if (GLXCalls().SwapBuffers) GLXCalls().SwapBuffers(display_, window_);
  }

 private:
  Display* display_;
  Window window_;
  XVisualInfo* visual_ = nullptr;
};

}  // namespace

XVisualInfo* ChooseGLVisual(Display* display, int screen) {
  int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_DEPTH_SIZE, 1, None};
  return GLXCalls().ChooseVisual ? GLXCalls().ChooseVisual(display, screen, attributes) : nullptr;
}

std::unique_ptr<TGLTarget> CreateGLTarget(const TNativeWindow& window) {
  return std::make_unique<TX11GLTarget>(window);
}

// One connection for every hidden window of the process, opened when the
// first is made and kept to the end: closing a display unloads the GL
// driver under any context made on it, and the driver's own state with it.
static Display* HiddenWindowDisplay() {
  static Display* const display = XOpenDisplay(nullptr);
  if (!display) throw Exception("Couldn't open the X display");
  return display;
}

THiddenWindow::THiddenWindow(int width, int height) {
  Display* display = HiddenWindowDisplay();
  const int screen = DefaultScreen(display);
  XVisualInfo* visual = ChooseGLVisual(display, screen);
  if (!visual) throw Exception("Couldn't find an OpenGL visual on the X display");
  XSetWindowAttributes attributes;
  attributes.colormap = XCreateColormap(display, RootWindow(display, screen), visual->visual, AllocNone);
  attributes.background_pixel = 0;
  attributes.border_pixel = 0;
  const ::Window window =
      XCreateWindow(display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(width),
                    static_cast<unsigned>(height), 0, visual->depth, InputOutput, visual->visual,
                    CWColormap | CWBackPixel | CWBorderPixel, &attributes);
  XFree(visual);
  XSync(display, False);
  window_.Display = display;
  window_.Handle = window;
}

THiddenWindow::~THiddenWindow() {
  auto* display = static_cast<Display*>(window_.Display);
  XDestroyWindow(display, window_.Handle);
  XFlush(display);
}
