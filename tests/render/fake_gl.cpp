// A GL (or, with FAKE_GLU, a GLU) library of the test's own, loaded by name
// exactly like the real one: every entry point records that it was called,
// and the texture calls record their arguments too.
// Built with FAKE_GL_MISSING it lacks glCullFace and glHint, so that a test
// sees which missing name is reported.
#include <string>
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
template <typename... Args>
void RecordWith(const char* name, Args... args) {
  calls += name;
  std::string list;
  ((list += (list.empty() ? "" : ",") + std::to_string(args)), ...);
  calls += "(" + list + ") ";
}
std::vector<unsigned char> image;  // the pixels of the last glTexImage2D
[[maybe_unused]] GLuint nextTexture = 1;
}  // namespace

// The calls so far, and a way to start over.
FAKE_EXPORT const char* FakeCalls() { return calls.c_str(); }
FAKE_EXPORT void FakeClearCalls() { calls.clear(); }
FAKE_EXPORT const unsigned char* FakeImage() { return image.data(); }
FAKE_EXPORT unsigned FakeImageSize() { return static_cast<unsigned>(image.size()); }

#define FAKE_ENTRY(ret, name, params) \
  FAKE_EXPORT ret MORVANE_APIENTRY name params {  \
    Record(#name);                                \
    return ret();                                 \
  }

#ifdef FAKE_GLU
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
#endif

#ifdef FAKE_GL_MISSING
// Left out: the pointers' own declarations come from GLunit.h, and these two
// names must not be defined here.
#define glCullFace fake_glCullFace_absent
#define glHint fake_glHint_absent
#endif

#include "render/GLEntryPoints.h"

#ifndef FAKE_GLU
#undef glBindTexture
#undef glDeleteTextures
#undef glEnable
#undef glGenTextures
#undef glPixelStorei
#undef glTexEnvf
#undef glTexImage2D
#undef glTexParameterf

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
  image.assign(bytes, bytes + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
}
FAKE_EXPORT void MORVANE_APIENTRY glTexParameterf(GLenum target, GLenum pname, GLfloat param) {
  RecordWith("glTexParameterf", target, pname, static_cast<int>(param));
}
#endif
