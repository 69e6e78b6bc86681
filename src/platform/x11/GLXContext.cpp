// The OpenGL context on X11: GLX, bound from libGL.so.1.
#include "platform/GLContext.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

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
const char* (*QueryExtensionsString)(Display*, int) = nullptr;
}  // namespace
}  // namespace glx

const std::vector<TGLEntryBinding>& GLContextEntryPoints() {
  static const std::vector<TGLEntryBinding> bindings = {
      {"glXCreateContext", &glx::CreateContext, false},
      {"glXDestroyContext", &glx::DestroyContext, false},
      {"glXGetCurrentContext", &glx::GetCurrentContext, false},
      {"glXMakeCurrent", &glx::MakeCurrent, false},
      {"glXGetProcAddress", &glx::GetProcAddress, false},
      {"glXQueryExtensionsString", &glx::QueryExtensionsString, true},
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

namespace {

// Whether the space-separated list holds the name as a whole word.
bool ListsExtension(const char* list, const char* name) {
  const std::size_t length = std::strlen(name);
  for (const char* at = list; (at = std::strstr(at, name)) != nullptr; at += length) {
    const bool starts = at == list || at[-1] == ' ';
    const bool ends = at[length] == ' ' || at[length] == '\0';
    if (starts && ends) return true;
  }
  return false;
}

}  // namespace

// GLX hands out an address for any name, so the extension list, not the
// address, says whether the call exists. Three extensions have offered it
// over the years; the newest that the server and library share is used.
bool SetGLSwapInterval(void* deviceContext, TGLTarget& target, void* context, int interval) {
  auto* const display = static_cast<Display*>(deviceContext);
  auto* const visual = static_cast<XVisualInfo*>(target.Visual());
  if (!context || !visual || !glx::QueryExtensionsString) return false;
  const char* const extensions = glx::QueryExtensionsString(display, visual->screen);
  if (!extensions) return false;
  const auto address = [](const char* name) { return glx::GetProcAddress(reinterpret_cast<const unsigned char*>(name)); };
  if (ListsExtension(extensions, "GLX_EXT_swap_control")) {
    if (const GLXProc proc = address("glXSwapIntervalEXT")) {
      reinterpret_cast<void (*)(Display*, XID, int)>(proc)(display, target.Drawable(), interval);
      return true;
    }
  }
  if (ListsExtension(extensions, "GLX_MESA_swap_control")) {
    if (const GLXProc proc = address("glXSwapIntervalMESA")) {
      return reinterpret_cast<int (*)(unsigned)>(proc)(static_cast<unsigned>(interval)) == 0;
    }
  }
  if (interval > 0 && ListsExtension(extensions, "GLX_SGI_swap_control")) {
    if (const GLXProc proc = address("glXSwapIntervalSGI")) return reinterpret_cast<int (*)(int)>(proc)(interval) == 0;
  }
  return false;
}
