// A GL and GLU library that does nothing, loaded by name like the real one
// (both names point at it): every entry point returns at once, so that an
// instruction count of the renderer is its own work, with the calls it hands
// to OpenGL costing a call and a return each. glXCreateContext gives a
// context that is not null, so that the renderer goes on as with a real one.
#include "render/GLTypes.h"

#define NULL_GL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int context;  // its address is the context
}  // namespace

#define NULL_GL_ENTRY(ret, name, params) \
  NULL_GL_EXPORT ret MORVANE_APIENTRY name params { return ret(); }
#define MORVANE_GL_ENTRY NULL_GL_ENTRY
#define MORVANE_GL_OPTIONAL_ENTRY NULL_GL_ENTRY
#define MORVANE_GLU_ENTRY NULL_GL_ENTRY
#include "render/GLEntryPoints.h"
#undef MORVANE_GL_ENTRY
#undef MORVANE_GL_OPTIONAL_ENTRY
#undef MORVANE_GLU_ENTRY

// GLX's calls, which the GL library exports too; no extension list, so the
// swap interval is never asked for.
NULL_GL_EXPORT GLContextHandle MORVANE_APIENTRY glXCreateContext(void*, void*, GLContextHandle, GLBool) {
  return &context;
}
NULL_GL_ENTRY(void, glXDestroyContext, (void*, GLContextHandle))
NULL_GL_ENTRY(GLContextHandle, glXGetCurrentContext, ())
NULL_GL_ENTRY(GLBool, glXMakeCurrent, (void*, unsigned long, GLContextHandle))
NULL_GL_ENTRY(GLProc, glXGetProcAddress, (const GLubyte*))
