// The OpenGL context on Windows: WGL, bound from opengl32.dll.
#include "platform/GLContext.h"

#include <windows.h>

// The bound calls, named without their "wgl", which windows.h declares
// for the import library the program does not link.
namespace wgl {
namespace {
HGLRC(WINAPI* CreateContext)(HDC) = nullptr;
BOOL(WINAPI* DeleteContext)(HGLRC) = nullptr;
HGLRC(WINAPI* GetCurrentContext)() = nullptr;
BOOL(WINAPI* MakeCurrent)(HDC, HGLRC) = nullptr;
PROC(WINAPI* GetProcAddress)(LPCSTR) = nullptr;
}  // namespace
}  // namespace wgl

const std::vector<TGLEntryBinding>& GLContextEntryPoints() {
  static const std::vector<TGLEntryBinding> bindings = {
      {"wglCreateContext", &wgl::CreateContext, false},
      {"wglDeleteContext", &wgl::DeleteContext, false},
      {"wglGetCurrentContext", &wgl::GetCurrentContext, false},
      {"wglMakeCurrent", &wgl::MakeCurrent, false},
      {"wglGetProcAddress", &wgl::GetProcAddress, false},
  };
  return bindings;
}

const char* DefaultGLLibraryName() { return "opengl32.dll"; }
const char* DefaultGLULibraryName() { return "glu32.dll"; }

// Windows makes and selects the context whatever the window's format; a
// window without a usable one simply shows nothing.
void* CreateGLContext(void* deviceContext, TGLTarget&) {
  const HDC dc = static_cast<HDC>(deviceContext);
  const HGLRC context = wgl::CreateContext(dc);
  wgl::MakeCurrent(dc, context);
  return context;
}

void MakeGLContextCurrent(void* deviceContext, TGLTarget&, void* context) {
  wgl::MakeCurrent(static_cast<HDC>(deviceContext), static_cast<HGLRC>(context));
}

void DeleteGLContext(void*, TGLTarget&, void* context) {
  wgl::MakeCurrent(nullptr, nullptr);
  if (context) wgl::DeleteContext(static_cast<HGLRC>(context));
}

// The call is an extension's: wglGetProcAddress finds it only while a
// context is current, and only where the driver offers it.
bool SetGLSwapInterval(void*, TGLTarget&, void* context, int interval) {
  if (!context) return false;
  const PROC proc = wgl::GetProcAddress("wglSwapIntervalEXT");
  if (!proc) return false;
  return reinterpret_cast<BOOL(WINAPI*)(int)>(reinterpret_cast<void*>(proc))(interval) != FALSE;
}
