#pragma once
// The OpenGL types and calling convention of the entry points, declared here
// so that nothing includes the system's GL headers.

#include <cstddef>

// MORVANE_APIENTRY, the calling convention of OpenGL's entry points
// (__stdcall on 32-bit Windows, the default elsewhere), is set by the build
// for the platform it builds.
#ifndef MORVANE_APIENTRY
#error "MORVANE_APIENTRY comes from the build (CMakeLists.txt)"
#endif

using GLenum = unsigned int;
using GLboolean = unsigned char;
using GLbitfield = unsigned int;
using GLint = int;
using GLsizei = int;
using GLuint = unsigned int;
using GLubyte = unsigned char;
using GLfloat = float;
using GLclampf = float;
using GLdouble = double;
using GLclampd = double;
using GLsizeiptr = std::ptrdiff_t;
using GLBool = int;                    // BOOL and Bool of the context functions
using GLContextHandle = void*;         // HGLRC, GLXContext
using GLProc = void(MORVANE_APIENTRY*)();

