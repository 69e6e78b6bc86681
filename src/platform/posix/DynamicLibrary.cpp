/*
 * Wraps the dlopen calls; a failed open gives null, which closing accepts.
 */
#include "platform/DynamicLibrary.h"

#include <dlfcn.h>

// RTLD_NOW makes unresolved functions fail here, not at their first call.
TLibraryHandle OpenDynamicLibrary(const std::string& name) { return ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL); }

void* FindLibrarySymbol(TLibraryHandle library, const char* name) { return ::dlsym(library, name); }

void CloseDynamicLibrary(TLibraryHandle library) {
  if (library) ::dlclose(library);
}
