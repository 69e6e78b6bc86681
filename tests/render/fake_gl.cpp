// A GL (or, with FAKE_GLU, a GLU) library of the test's own, loaded by name
// exactly like the real one: every entry point records that it was called.
// Built with FAKE_GL_MISSING it lacks glCullFace and glHint, so that a test
// sees which missing name is reported.
#include <string>

#include "render/GLTypes.h"

#ifdef _WIN32
#define FAKE_EXPORT extern "C" __declspec(dllexport)
#else
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {
std::string calls;  // the names of the calls made, separated by blanks
void Record(const char* name) {
  calls += name;
  calls += ' ';
}
}  // namespace

// The calls so far, and a way to start over.
FAKE_EXPORT const char* FakeCalls() { return calls.c_str(); }
FAKE_EXPORT void FakeClearCalls() { calls.clear(); }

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

#ifdef FAKE_GL_MISSING
// Left out: the pointers' own declarations come from GLunit.h, and these two
// names must not be defined here.
#define glCullFace fake_glCullFace_absent
#define glHint fake_glHint_absent
#endif

#include "render/GLEntryPoints.h"
