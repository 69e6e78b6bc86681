// The OpenGL context on X11: GLX, bound from libGL.so.1.
#include "platform/GLContext.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// GL/glx.h is not included: it would bring OpenGL's own declarations, which
// the program binds at run time. A GLXContext is an opaque pointer.
using GLXContextHandle = void*;
using GLXProc = void (*)();

}  // namespace

// The bound calls, named without their "glX" as on Windows.
namespace glx {
namespace {
GLXContextHandle (*CreateContext)(Display*, XVisualInfo*, GLXContextHandle, Bool) = nullptr;
void (*DestroyContext)(Display*, GLXContextHandle) = nullptr;
GLXContextHandle (*GetCurrentContext)() = nullptr;
Bool (*MakeCurrent)(Display*, XID, GLXContextHandle) = nullptr;
GLXProc (*GetProcAddress)(const unsigned char*) = nullptr;
}  // namespace
}  // namespace glx

const std::vector<TGLEntryBinding>& GLContextEntryPoints() {
  static const std::vector<TGLEntryBinding> bindings = {
      {"glXCreateContext", &glx::CreateContext, false},
      {"glXDestroyContext", &glx::DestroyContext, false},
      {"glXGetCurrentContext", &glx::GetCurrentContext, false},
      {"glXMakeCurrent", &glx::MakeCurrent, false},
      {"glXGetProcAddress", &glx::GetProcAddress, false},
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
  const GLXContextHandle context = glx::CreateContext(display, visual, nullptr, True);
  if (context) glx::MakeCurrent(display, target.Drawable(), context);
  return context;
}

void MakeGLContextCurrent(void* deviceContext, TGLTarget& target, void* context) {
  if (context) glx::MakeCurrent(static_cast<Display*>(deviceContext), target.Drawable(), context);
}

void DeleteGLContext(void* deviceContext, TGLTarget&, void* context) {
  if (!context) return;
  glx::MakeCurrent(static_cast<Display*>(deviceContext), 0, nullptr);
  glx::DestroyContext(static_cast<Display*>(deviceContext), context);
}
