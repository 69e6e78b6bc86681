#include "GLunit.h"

#include "model/misc_utils.h"
#include "platform/DynamicLibrary.h"

#define MORVANE_GL_ENTRY(ret, name, params) ret(MORVANE_APIENTRY* name) params = nullptr;
#define MORVANE_CONTEXT_ENTRY MORVANE_GL_ENTRY
#define MORVANE_GLU_ENTRY MORVANE_GL_ENTRY
#include "GLEntryPoints.h"
#undef MORVANE_GL_ENTRY
#undef MORVANE_CONTEXT_ENTRY
#undef MORVANE_GLU_ENTRY

namespace {

#ifdef _WIN32
std::string glLibraryName = "opengl32.dll";
std::string gluLibraryName = "glu32.dll";
#else
std::string glLibraryName = "libGL.so.1";
std::string gluLibraryName = "libGLU.so.1";
#endif

// Non-null once a load has succeeded; then nothing is loaded or freed again.
TLibraryHandle glLibrary = nullptr;
TLibraryHandle gluLibrary = nullptr;

// Binds one pointer. After the first missing name nothing more is looked up
// or reported: one failed attempt names one missing entry point.
template <typename Pointer>
void Bind(Pointer& pointer, TLibraryHandle library, const char* name, const std::string& libraryName, bool& ok) {
  if (!ok) {
    pointer = nullptr;
    return;
  }
  pointer = reinterpret_cast<Pointer>(FindLibrarySymbol(library, name));
  if (pointer == nullptr) {
    ok = false;
    ReportMessage(1, "Couldn't find function " + std::string(name) + " in " + libraryName);
  }
}

}  // namespace

bool LoadOpenGL() {
  if (glLibrary) return true;

  const TLibraryHandle gl = OpenDynamicLibrary(glLibraryName);
  if (!gl) {
    ReportMessage(1, "Couldn't load " + glLibraryName);
    return false;
  }
  bool ok = true;
#define MORVANE_GL_ENTRY(ret, name, params) Bind(name, gl, #name, glLibraryName, ok);
#define MORVANE_CONTEXT_ENTRY MORVANE_GL_ENTRY
#define MORVANE_GLU_ENTRY(ret, name, params)
#include "GLEntryPoints.h"
#undef MORVANE_GL_ENTRY
#undef MORVANE_CONTEXT_ENTRY
#undef MORVANE_GLU_ENTRY
  if (!ok) {
    CloseDynamicLibrary(gl);
    return false;
  }

  const TLibraryHandle glu = OpenDynamicLibrary(gluLibraryName);
  if (!glu) {
    ReportMessage(1, "Couldn't load " + gluLibraryName);
    CloseDynamicLibrary(gl);
    return false;
  }
#define MORVANE_GL_ENTRY(ret, name, params)
#define MORVANE_CONTEXT_ENTRY MORVANE_GL_ENTRY
#define MORVANE_GLU_ENTRY(ret, name, params) Bind(name, glu, #name, gluLibraryName, ok);
#include "GLEntryPoints.h"
#undef MORVANE_GL_ENTRY
#undef MORVANE_CONTEXT_ENTRY
#undef MORVANE_GLU_ENTRY
  if (!ok) {
    CloseDynamicLibrary(gl);
    CloseDynamicLibrary(glu);
    return false;
  }

  glLibrary = gl;
  gluLibrary = glu;
  return true;
}

void SetOpenGLLibraryNames(const std::string& glName, const std::string& gluName) {
  if (glLibrary) return;
  glLibraryName = glName;
  gluLibraryName = gluName;
}

const std::string& OpenGLLibraryName() { return glLibraryName; }
const std::string& GLULibraryName() { return gluLibraryName; }
