#pragma once
// The window side of OpenGL: what the renderer needs of the window it draws
// into (the device context, its pixel format, the buffer swap), and hidden
// windows to draw into where nothing is to be shown.

#include <cstdint>
#include <memory>

// A window as the platform names it: an HWND on Windows; on X11 the display
// connection and the window's id.
struct TNativeWindow {
  void* Display = nullptr;  // Display*; unused on Windows
  std::uintptr_t Handle = 0;  // HWND or X11 Window
};

class TGLTarget {
 public:
  virtual ~TGLTarget() = default;
  // What the context calls take first: the window's HDC, or the Display*.
  virtual void* DeviceContext() = 0;
  // Sets the window's pixel format (Windows) or picks the visual a context
  // for the window must be made with (X11).
  virtual void ChoosePixelFormat() = 0;
  // X11 only: the XVisualInfo* picked by ChoosePixelFormat and the drawable.
  virtual void* Visual() = 0;
  virtual unsigned long Drawable() = 0;
  virtual void SwapBuffers() = 0;
};

// The target of a window; the window must outlive it.
std::unique_ptr<TGLTarget> CreateGLTarget(const TNativeWindow& window);

// A window that is never shown, of the given client size, with a pixel
// format OpenGL can draw into; on X11 on a display connection (to DISPLAY)
// that all hidden windows share and that stays open until the process ends.
// Raises Exception when no window can be made.
class THiddenWindow {
 public:
  THiddenWindow(int width, int height);
  THiddenWindow(const THiddenWindow&) = delete;
  THiddenWindow& operator=(const THiddenWindow&) = delete;
  ~THiddenWindow();
  const TNativeWindow& Window() const { return window_; }

 private:
  TNativeWindow window_;
};
