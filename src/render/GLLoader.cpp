#include "render/GLLoader.h"

#include <vector>

#include "core/Messages.h"
#include "platform/DynamicLibrary.h"
#include "platform/GLContext.h"

// The pointers themselves, which only this loader writes; everyone else
// calls through the constant references the header declares.
namespace {
namespace bound {
#define MORVANE_GL_ENTRY(ret, name, params) ret(MORVANE_APIENTRY* name) params = nullptr;
#define MORVANE_GL_OPTIONAL_ENTRY MORVANE_GL_ENTRY
#define MORVANE_GLU_ENTRY MORVANE_GL_ENTRY
#include "render/GLEntryPoints.h"
#undef MORVANE_GL_ENTRY
#undef MORVANE_GL_OPTIONAL_ENTRY
#undef MORVANE_GLU_ENTRY
}  // namespace bound
}  // namespace

#define MORVANE_GL_ENTRY(ret, name, params) ret(MORVANE_APIENTRY* const& name) params = bound::name;
#define MORVANE_GL_OPTIONAL_ENTRY MORVANE_GL_ENTRY
#define MORVANE_GLU_ENTRY MORVANE_GL_ENTRY
#include "render/GLEntryPoints.h"
#undef MORVANE_GL_ENTRY
#undef MORVANE_GL_OPTIONAL_ENTRY
#undef MORVANE_GLU_ENTRY

namespace {

std::string glLibraryName = DefaultGLLibraryName();
std::string gluLibraryName = DefaultGLULibraryName();

// Non-null once a load has succeeded; then nothing is loaded or freed again.
TLibraryHandle glLibrary = nullptr;
TLibraryHandle gluLibrary = nullptr;

// What the GL library must give, in binding order: OpenGL's own names, the
// platform's context calls, then the optional names.
std::vector<TGLEntryBinding> GLBindings() {
  std::vector<TGLEntryBinding> bindings = {
#define MORVANE_GL_ENTRY(ret, name, params) {#name, &bound::name, false},
#define MORVANE_GL_OPTIONAL_ENTRY(ret, name, params)
#define MORVANE_GLU_ENTRY(ret, name, params)
#include "render/GLEntryPoints.h"
#undef MORVANE_GL_ENTRY
#undef MORVANE_GL_OPTIONAL_ENTRY
#undef MORVANE_GLU_ENTRY
  };
  const std::vector<TGLEntryBinding>& context = GLContextEntryPoints();
  bindings.insert(bindings.end(), context.begin(), context.end());
  const std::vector<TGLEntryBinding> optional = {
#define MORVANE_GL_ENTRY(ret, name, params)
#define MORVANE_GL_OPTIONAL_ENTRY(ret, name, params) {#name, &bound::name, true},
#define MORVANE_GLU_ENTRY(ret, name, params)
#include "render/GLEntryPoints.h"
#undef MORVANE_GL_ENTRY
#undef MORVANE_GL_OPTIONAL_ENTRY
#undef MORVANE_GLU_ENTRY
  };
  bindings.insert(bindings.end(), optional.begin(), optional.end());
  return bindings;
}

std::vector<TGLEntryBinding> GLUBindings() {
  return {
#define MORVANE_GL_ENTRY(ret, name, params)
#define MORVANE_GL_OPTIONAL_ENTRY(ret, name, params)
#define MORVANE_GLU_ENTRY(ret, name, params) {#name, &bound::name, false},
#include "render/GLEntryPoints.h"
#undef MORVANE_GL_ENTRY
#undef MORVANE_GL_OPTIONAL_ENTRY
#undef MORVANE_GLU_ENTRY
  };
}

void ClearBindings(const std::vector<TGLEntryBinding>& bindings) {
  for (const TGLEntryBinding& binding : bindings) StoreEntryPoint(binding, nullptr);
}

// Binds the names in order. At the first missing name that is not optional
// nothing more is looked up, that one name is reported, and every pointer of
// the list is left null.
bool BindAll(const std::vector<TGLEntryBinding>& bindings, TLibraryHandle library, const std::string& libraryName) {
  for (const TGLEntryBinding& binding : bindings) {
    void* const address = FindLibrarySymbol(library, binding.Name);
    if (!address && !binding.Optional) {
      ReportMessage(1, "Couldn't find function " + std::string(binding.Name) + " in " + libraryName);
      ClearBindings(bindings);
      return false;
    }
    StoreEntryPoint(binding, address);
  }
  return true;
}

}  // namespace

bool LoadOpenGL() {
  if (glLibrary) return true;

  const TLibraryHandle gl = OpenDynamicLibrary(glLibraryName);
  if (!gl) {
    ReportMessage(1, "Couldn't load " + glLibraryName);
    return false;
  }
  const std::vector<TGLEntryBinding> glBindings = GLBindings();
  if (!BindAll(glBindings, gl, glLibraryName)) {
    CloseDynamicLibrary(gl);
    return false;
  }

  const TLibraryHandle glu = OpenDynamicLibrary(gluLibraryName);
  if (!glu) {
    ReportMessage(1, "Couldn't load " + gluLibraryName);
    ClearBindings(glBindings);
    CloseDynamicLibrary(gl);
    return false;
  }
  if (!BindAll(GLUBindings(), glu, gluLibraryName)) {
    ClearBindings(glBindings);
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
