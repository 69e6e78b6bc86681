// A GL (or, with FAKE_GLU, a GLU) library of the test's own, loaded by name
// exactly like the real one: every entry point records that it was called,
// and the texture calls record their arguments too.
// Built with FAKE_GL_MISSING it lacks glCullFace and glHint, so that a test
// sees which missing name is reported.
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

#include "render/GLTypes.h"

#ifdef _WIN32
#define FAKE_EXPORT extern "C" __declspec(dllexport)
#else
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {
std::string calls;  // the calls made, separated by blanks
void Record(const char* name) {
  calls += name;
  calls += ' ';
}
// Whole numbers as they are, others with the digits that tell floats apart.
template <typename T>
std::string Format(T value) {
  if constexpr (std::is_floating_point_v<T>) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
  } else {
    return std::to_string(value);
  }
}
template <typename... Args>
void RecordWith(const char* name, Args... args) {
  calls += name;
  std::string list;
  ((list += (list.empty() ? "" : ",") + Format(args)), ...);
  calls += "(" + list + ") ";
}
GLint viewport[4] = {0, 0, 0, 0};  // what glGetIntegerv(GL_VIEWPORT) gives
std::vector<unsigned char> image;  // the pixels of the last glTexImage2D
[[maybe_unused]] GLuint nextTexture = 1;
[[maybe_unused]] const GLfloat* interleaved = nullptr;  // the packed T2F_V3F arrays set
}  // namespace

// The calls so far, and a way to start over.
FAKE_EXPORT const char* FakeCalls() { return calls.c_str(); }
FAKE_EXPORT void FakeClearCalls() { calls.clear(); }
FAKE_EXPORT const unsigned char* FakeImage() { return image.data(); }
FAKE_EXPORT unsigned FakeImageSize() { return static_cast<unsigned>(image.size()); }
// Notes a call made outside the library (the window's buffer swap) in order.
FAKE_EXPORT void FakeNote(const char* name) { Record(name); }
// The viewport a window of that size starts with.
FAKE_EXPORT void FakeSetViewport(int x, int y, int width, int height) {
  viewport[0] = x;
  viewport[1] = y;
  viewport[2] = width;
  viewport[3] = height;
}

#define FAKE_ENTRY(ret, name, params) \
  FAKE_EXPORT ret MORVANE_APIENTRY name params {  \
    Record(#name);                                \
    return ret();                                 \
  }

// Optional names (glReadPixels) are left out: the library loads without them.
#define MORVANE_GL_OPTIONAL_ENTRY(ret, name, params)
#ifdef FAKE_GLU
#define gluPerspective fake_listed_gluPerspective
#define MORVANE_GL_ENTRY(ret, name, params)
#define MORVANE_CONTEXT_ENTRY(ret, name, params)
#define MORVANE_GLU_ENTRY FAKE_ENTRY
#else
#define MORVANE_GL_ENTRY FAKE_ENTRY
#define MORVANE_CONTEXT_ENTRY FAKE_ENTRY
#define MORVANE_GLU_ENTRY(ret, name, params)
#endif

#ifndef FAKE_GLU
// Written out below with their arguments recorded; the list's versions are
// renamed out of the way.
#define glBindTexture fake_listed_glBindTexture
#define glDeleteTextures fake_listed_glDeleteTextures
#define glEnable fake_listed_glEnable
#define glGenTextures fake_listed_glGenTextures
#define glPixelStorei fake_listed_glPixelStorei
#define glTexEnvf fake_listed_glTexEnvf
#define glTexImage2D fake_listed_glTexImage2D
#define glTexParameterf fake_listed_glTexParameterf
#define glBegin fake_listed_glBegin
#define glCallList fake_listed_glCallList
#define glClear fake_listed_glClear
#define glClearColor fake_listed_glClearColor
#define glColor3ub fake_listed_glColor3ub
#define glColor4f fake_listed_glColor4f
#define glDisable fake_listed_glDisable
#ifndef FAKE_GL_MISSING
#define glCullFace fake_listed_glCullFace
#endif
#define glFrontFace fake_listed_glFrontFace
#define glGetIntegerv fake_listed_glGetIntegerv
#define glMatrixMode fake_listed_glMatrixMode
#define glNewList fake_listed_glNewList
#define glMultMatrixd fake_listed_glMultMatrixd
#define glDrawArrays fake_listed_glDrawArrays
#define glDisableClientState fake_listed_glDisableClientState
#define glInterleavedArrays fake_listed_glInterleavedArrays
#define glPolygonMode fake_listed_glPolygonMode
#define glRotated fake_listed_glRotated
#define glShadeModel fake_listed_glShadeModel
#define glTexCoord2f fake_listed_glTexCoord2f
#define glTranslated fake_listed_glTranslated
#define glVertex3f fake_listed_glVertex3f
#define glViewport fake_listed_glViewport
#ifdef _WIN32
#define wglCreateContext fake_listed_wglCreateContext
#else
#define glXCreateContext fake_listed_glXCreateContext
#endif
#endif

#ifdef FAKE_GL_MISSING
// Left out: the pointers' own declarations come from GLLoader.h, and these two
// names must not be defined here.
#define glCullFace fake_glCullFace_absent
#define glHint fake_glHint_absent
#endif

#include "render/GLEntryPoints.h"

// The platform's context calls, which its GL library exports too.
#ifdef _WIN32
MORVANE_CONTEXT_ENTRY(GLContextHandle, wglCreateContext, (void* deviceContext))
MORVANE_CONTEXT_ENTRY(GLBool, wglDeleteContext, (GLContextHandle context))
MORVANE_CONTEXT_ENTRY(GLContextHandle, wglGetCurrentContext, ())
MORVANE_CONTEXT_ENTRY(GLBool, wglMakeCurrent, (void* deviceContext, GLContextHandle context))
MORVANE_CONTEXT_ENTRY(GLProc, wglGetProcAddress, (const char* name))
#else
MORVANE_CONTEXT_ENTRY(GLContextHandle, glXCreateContext, (void* display, void* visual, GLContextHandle share, GLBool direct))
MORVANE_CONTEXT_ENTRY(void, glXDestroyContext, (void* display, GLContextHandle context))
MORVANE_CONTEXT_ENTRY(GLContextHandle, glXGetCurrentContext, ())
MORVANE_CONTEXT_ENTRY(GLBool, glXMakeCurrent, (void* display, unsigned long drawable, GLContextHandle context))
MORVANE_CONTEXT_ENTRY(GLProc, glXGetProcAddress, (const GLubyte* name))
#endif

#ifndef FAKE_GLU
#undef glBindTexture
#undef glDeleteTextures
#undef glEnable
#undef glGenTextures
#undef glPixelStorei
#undef glTexEnvf
#undef glTexImage2D
#undef glTexParameterf
#undef glBegin
#undef glCallList
#undef glClear
#undef glClearColor
#undef glColor3ub
#undef glColor4f
#undef glDisable
#ifndef FAKE_GL_MISSING
#undef glCullFace
#endif
#undef glFrontFace
#undef glGetIntegerv
#undef glMatrixMode
#undef glNewList
#undef glMultMatrixd
#undef glDrawArrays
#undef glDisableClientState
#undef glInterleavedArrays
#undef glPolygonMode
#undef glRotated
#undef glShadeModel
#undef glTexCoord2f
#undef glTranslated
#undef glVertex3f
#undef glViewport
#undef wglCreateContext
#undef glXCreateContext

FAKE_EXPORT void MORVANE_APIENTRY glBindTexture(GLenum target, GLuint texture) {
  RecordWith("glBindTexture", target, texture);
}
FAKE_EXPORT void MORVANE_APIENTRY glDeleteTextures(GLsizei n, const GLuint* textures) {
  RecordWith("glDeleteTextures", n, n > 0 ? textures[0] : 0u);
}
FAKE_EXPORT void MORVANE_APIENTRY glEnable(GLenum cap) { RecordWith("glEnable", cap); }
FAKE_EXPORT void MORVANE_APIENTRY glGenTextures(GLsizei n, GLuint* textures) {
  for (GLsizei i = 0; i < n; ++i) textures[i] = nextTexture++;
  RecordWith("glGenTextures", n);
}
FAKE_EXPORT void MORVANE_APIENTRY glPixelStorei(GLenum pname, GLint param) {
  RecordWith("glPixelStorei", pname, param);
}
FAKE_EXPORT void MORVANE_APIENTRY glTexEnvf(GLenum target, GLenum pname, GLfloat param) {
  RecordWith("glTexEnvf", target, pname, static_cast<int>(param));
}
FAKE_EXPORT void MORVANE_APIENTRY glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                                               GLsizei height, GLint border, GLenum format, GLenum type,
                                               const void* pixels) {
  RecordWith("glTexImage2D", target, level, internalFormat, width, height, border, format, type);
  const auto* bytes = static_cast<const unsigned char*>(pixels);
  const std::size_t channels = format == 0x1908 ? 4 : 3;  // GL_RGBA, else GL_RGB
  image.assign(bytes, bytes + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * channels);
}
FAKE_EXPORT void MORVANE_APIENTRY glTexParameterf(GLenum target, GLenum pname, GLfloat param) {
  RecordWith("glTexParameterf", target, pname, static_cast<int>(param));
}

FAKE_EXPORT void MORVANE_APIENTRY glBegin(GLenum mode) { RecordWith("glBegin", mode); }
FAKE_EXPORT void MORVANE_APIENTRY glCallList(GLuint list) { RecordWith("glCallList", list); }
FAKE_EXPORT void MORVANE_APIENTRY glClear(GLbitfield mask) { RecordWith("glClear", mask); }
FAKE_EXPORT void MORVANE_APIENTRY glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) {
  RecordWith("glClearColor", red, green, blue, alpha);
}
FAKE_EXPORT void MORVANE_APIENTRY glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
  RecordWith("glColor4f", red, green, blue, alpha);
}
FAKE_EXPORT void MORVANE_APIENTRY glDisable(GLenum cap) { RecordWith("glDisable", cap); }
FAKE_EXPORT void MORVANE_APIENTRY glColor3ub(GLubyte red, GLubyte green, GLubyte blue) {
  RecordWith("glColor3ub", red, green, blue);
}
#ifndef FAKE_GL_MISSING
FAKE_EXPORT void MORVANE_APIENTRY glCullFace(GLenum mode) { RecordWith("glCullFace", mode); }
#endif
FAKE_EXPORT void MORVANE_APIENTRY glFrontFace(GLenum mode) { RecordWith("glFrontFace", mode); }
FAKE_EXPORT void MORVANE_APIENTRY glGetIntegerv(GLenum pname, GLint* params) {
  RecordWith("glGetIntegerv", pname);
  if (pname == 0x0BA2) {
    for (int i = 0; i < 4; ++i) params[i] = viewport[i];
  }
}
FAKE_EXPORT void MORVANE_APIENTRY glMatrixMode(GLenum mode) { RecordWith("glMatrixMode", mode); }
FAKE_EXPORT void MORVANE_APIENTRY glNewList(GLuint list, GLenum mode) { RecordWith("glNewList", list, mode); }
FAKE_EXPORT void MORVANE_APIENTRY glMultMatrixd(const GLdouble* m) {
  RecordWith("glMultMatrixd", m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11], m[12], m[13],
             m[14], m[15]);
}
// Texel and vertex arrays interleaved as T2F_V3F, packed: what glDrawArrays
// then draws is recorded corner by corner.
FAKE_EXPORT void MORVANE_APIENTRY glInterleavedArrays(GLenum format, GLsizei stride, const void* pointer) {
  RecordWith("glInterleavedArrays", format, stride);
  interleaved = format == 0x2A27 && stride == 0 ? static_cast<const GLfloat*>(pointer) : nullptr;
}
// Records the corners drawn from packed T2F_V3F arrays: [u,v,x,y,z u,v,x,y,z ...].
FAKE_EXPORT void MORVANE_APIENTRY glDrawArrays(GLenum mode, GLint first, GLsizei count) {
  RecordWith("glDrawArrays", mode, first, count);
  if (!interleaved) return;
  calls.back() = '[';
  for (GLsizei k = 0; k < count; ++k) {
    const GLfloat* corner = interleaved + static_cast<std::size_t>(first + k) * 5;
    for (int i = 0; i < 5; ++i) calls += Format(corner[i]) + (i < 4 ? "," : k + 1 < count ? " " : "");
  }
  calls += "] ";
}
FAKE_EXPORT void MORVANE_APIENTRY glDisableClientState(GLenum array) {
  RecordWith("glDisableClientState", array);
  interleaved = nullptr;
}
FAKE_EXPORT void MORVANE_APIENTRY glPolygonMode(GLenum face, GLenum mode) { RecordWith("glPolygonMode", face, mode); }
FAKE_EXPORT void MORVANE_APIENTRY glRotated(GLdouble angle, GLdouble x, GLdouble y, GLdouble z) {
  RecordWith("glRotated", angle, x, y, z);
}
FAKE_EXPORT void MORVANE_APIENTRY glShadeModel(GLenum mode) { RecordWith("glShadeModel", mode); }
FAKE_EXPORT void MORVANE_APIENTRY glTexCoord2f(GLfloat s, GLfloat t) { RecordWith("glTexCoord2f", s, t); }
FAKE_EXPORT void MORVANE_APIENTRY glTranslated(GLdouble x, GLdouble y, GLdouble z) {
  RecordWith("glTranslated", x, y, z);
}
FAKE_EXPORT void MORVANE_APIENTRY glVertex3f(GLfloat x, GLfloat y, GLfloat z) { RecordWith("glVertex3f", x, y, z); }
FAKE_EXPORT void MORVANE_APIENTRY glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  RecordWith("glViewport", x, y, width, height);
  FakeSetViewport(x, y, width, height);
}
// A context that is not null, so that the renderer goes on as with a real one.
#ifdef _WIN32
FAKE_EXPORT GLContextHandle MORVANE_APIENTRY wglCreateContext(void* deviceContext) {
  Record("wglCreateContext");
  return &viewport;
}
#else
FAKE_EXPORT GLContextHandle MORVANE_APIENTRY glXCreateContext(void* display, void* visual, GLContextHandle share,
                                                              GLBool direct) {
  Record("glXCreateContext");
  return &viewport;
}
#endif
#else
#undef gluPerspective
FAKE_EXPORT void MORVANE_APIENTRY gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
  RecordWith("gluPerspective", fovy, aspect, zNear, zFar);
}
#endif
