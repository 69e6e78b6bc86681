// The OpenGL context on X11: GLX, bound from libGL.so.1.
#include "platform/GLContext.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// GL/glx.h is not included: it would bring OpenGL's own declarations, which
// the program binds at run time. A GLXContext is an opaque pointer.
using GLXContextHandle = void*;
using GLXProc = void (*)();

GLXContextHandle (*glXCreateContext)(Display*, XVisualInfo*, GLXContextHandle, Bool) = nullptr;
void (*glXDestroyContext)(Display*, GLXContextHandle) = nullptr;
GLXContextHandle (*glXGetCurrentContext)() = nullptr;
Bool (*glXMakeCurrent)(Display*, XID, GLXContextHandle) = nullptr;
GLXProc (*glXGetProcAddress)(const unsigned char*) = nullptr;

}  // namespace

const std::vector<TGLEntryBinding>& GLContextEntryPoints() {
  static const std::vector<TGLEntryBinding> bindings = {
      {"glXCreateContext", &glXCreateContext, false},
      {"glXDestroyContext", &glXDestroyContext, false},
      {"glXGetCurrentContext", &glXGetCurrentContext, false},
      {"glXMakeCurrent", &glXMakeCurrent, false},
      {"glXGetProcAddress", &glXGetProcAddress, false},
  };
  return bindings;
}

const char* DefaultGLLibraryName() { return "libGL.so.1"; }
const char* DefaultGLULibraryName() { return "libGLU.so.1"; }

// Without a visual GLX would crash rather than fail; the renderer then
// draws nothing, as it does on Windows when the window has no format.
void* CreateGLContext(void* deviceContext, TGLTarget& target) {
  auto* const display = static_cast<Display*>(deviceContext);
  auto* const visual = static_cast<XVisualInfo*>(target.Visual());
  if (!visual) return nullptr;
  const GLXContextHandle context = glXCreateContext(display, visual, nullptr, True);
  if (context) glXMakeCurrent(display, target.Drawable(), context);
  return context;
}

void MakeGLContextCurrent(void* deviceContext, TGLTarget& target, void* context) {
  if (context) glXMakeCurrent(static_cast<Display*>(deviceContext), target.Drawable(), context);
}

void DeleteGLContext(void* deviceContext, TGLTarget&, void* context) {
  if (!context) return;
  glXMakeCurrent(static_cast<Display*>(deviceContext), 0, nullptr);
  glXDestroyContext(static_cast<Display*>(deviceContext), context);
}
