#pragma once
// A window's OpenGL context, made, made current and deleted with the
// platform's own calls: WGL on Windows (platform/win32/WGLContext.cpp), GLX
// on X11 (platform/x11/GLXContext.cpp). Those calls live in the GL library,
// so the GL loader binds them with OpenGL's own names, from the list the
// platform gives here, and the renderer never asks which platform it is on.

#include <cstring>
#include <vector>

#include "platform/GLTarget.h"

// One entry point of a library to bind by name. Pointer is the address of
// the function pointer that receives it; an Optional name may be missing
// (its pointer is then null) without failing the load.
struct TGLEntryBinding {
  const char* Name;
  void* Pointer;
  bool Optional;
};

// Stores a looked-up address into the binding's function pointer. The
// system's lookups (GetProcAddress, dlsym) hand out functions as data
// pointers, and both platforms give the two kinds the same size.
inline void StoreEntryPoint(const TGLEntryBinding& binding, void* address) {
  static_assert(sizeof(void*) == sizeof(void (*)()), "function and data pointers differ in size");
  std::memcpy(binding.Pointer, &address, sizeof address);
}

// The platform's context calls, to be bound from the GL library after
// OpenGL's own names. They are usable once the GL loader has loaded.
const std::vector<TGLEntryBinding>& GLContextEntryPoints();

// The platform's OpenGL libraries: opengl32.dll and glu32.dll on Windows,
// libGL.so.1 and libGLU.so.1 on Linux.
const char* DefaultGLLibraryName();
const char* DefaultGLULibraryName();

// deviceContext is the target's DeviceContext(), taken once by the caller.
//
// Makes a context for the target's window, whose pixel format (visual) the
// target has chosen, and makes it current. Null when no context could be
// made; drawing then shows nothing, and the other calls accept the null.
void* CreateGLContext(void* deviceContext, TGLTarget& target);
// Makes the context current for the target's window again.
void MakeGLContextCurrent(void* deviceContext, TGLTarget& target, void* context);
// Leaves no context current and deletes this one.
void DeleteGLContext(void* deviceContext, TGLTarget& target, void* context);
// Asks the current context of the target's window to wait, at each buffer
// swap, for this many refreshes of the display (1: every swap shows at the
// next refresh, without tearing). False where the platform does not offer
// it (GLX without a swap-control extension, WGL without
// WGL_EXT_swap_control, no context).
bool SetGLSwapInterval(void* deviceContext, TGLTarget& target, void* context, int interval);
