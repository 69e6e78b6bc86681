#pragma once
// The OpenGL types and calling convention of the entry points, declared here
// so that nothing includes the system's GL headers.

#ifdef _WIN32
#define MORVANE_APIENTRY __stdcall
#else
#define MORVANE_APIENTRY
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
using GLBool = int;                    // BOOL and Bool of the context functions
using GLContextHandle = void*;         // HGLRC, GLXContext
using GLProc = void(MORVANE_APIENTRY*)();

