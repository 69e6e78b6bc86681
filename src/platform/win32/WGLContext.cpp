// The OpenGL context on Windows: WGL, bound from opengl32.dll.
#include "platform/GLContext.h"

#include <windows.h>

namespace {

HGLRC(WINAPI* wglCreateContext)(HDC) = nullptr;
BOOL(WINAPI* wglDeleteContext)(HGLRC) = nullptr;
HGLRC(WINAPI* wglGetCurrentContext)() = nullptr;
BOOL(WINAPI* wglMakeCurrent)(HDC, HGLRC) = nullptr;
PROC(WINAPI* wglGetProcAddress)(LPCSTR) = nullptr;

}  // namespace

const std::vector<TGLEntryBinding>& GLContextEntryPoints() {
  static const std::vector<TGLEntryBinding> bindings = {
      {"wglCreateContext", &wglCreateContext, false},
      {"wglDeleteContext", &wglDeleteContext, false},
      {"wglGetCurrentContext", &wglGetCurrentContext, false},
      {"wglMakeCurrent", &wglMakeCurrent, false},
      {"wglGetProcAddress", &wglGetProcAddress, false},
  };
  return bindings;
}

const char* DefaultGLLibraryName() { return "opengl32.dll"; }
const char* DefaultGLULibraryName() { return "glu32.dll"; }

// Windows makes and selects the context whatever the window's format; a
// window without a usable one simply shows nothing.
void* CreateGLContext(void* deviceContext, TGLTarget&) {
  const HDC dc = static_cast<HDC>(deviceContext);
  const HGLRC context = wglCreateContext(dc);
  wglMakeCurrent(dc, context);
  return context;
}

void MakeGLContextCurrent(void* deviceContext, TGLTarget&, void* context) {
  wglMakeCurrent(static_cast<HDC>(deviceContext), static_cast<HGLRC>(context));
}

void DeleteGLContext(void*, TGLTarget&, void* context) {
  wglMakeCurrent(nullptr, nullptr);
  if (context) wglDeleteContext(static_cast<HGLRC>(context));
}
