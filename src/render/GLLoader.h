#pragma once
// OpenGL bound at run time: the program does not link against OpenGL.
// LoadOpenGL loads the GL library (opengl32.dll, libGL.so.1) and the GLU
// library (glu32.dll, libGLU.so.1) and binds every entry point of
// GLEntryPoints.h to a process-wide pointer named like the entry point, and
// the platform's context calls (WGL, GLX) to the platform's own pointers.
// Outside the loader the pointers are read-only: each name is a constant
// reference to the pointer the loader binds.

#include <string>

#include "render/GLTypes.h"

#define MORVANE_GL_ENTRY(ret, name, params) extern ret(MORVANE_APIENTRY* const& name) params;
#define MORVANE_GL_OPTIONAL_ENTRY MORVANE_GL_ENTRY
#define MORVANE_GLU_ENTRY MORVANE_GL_ENTRY
#include "render/GLEntryPoints.h"
#undef MORVANE_GL_ENTRY
#undef MORVANE_GL_OPTIONAL_ENTRY
#undef MORVANE_GLU_ENTRY

// True when every entry point is bound (an optional one may be missing).
// Reports the first failure (a library that does not load, or the first
// name missing from it) to ReportMessage and keeps nothing of a failed
// attempt; after a success it only returns true.
bool LoadOpenGL();

// The libraries LoadOpenGL loads; tests point them at libraries of their own.
// Takes effect only while nothing is loaded.
void SetOpenGLLibraryNames(const std::string& glLibrary, const std::string& gluLibrary);
const std::string& OpenGLLibraryName();
