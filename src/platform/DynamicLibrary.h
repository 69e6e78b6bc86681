#pragma once
// Libraries loaded at run time and their entry points looked up by name.

#include <string>

using TLibraryHandle = void*;

// The library, or null when it cannot be loaded.
TLibraryHandle OpenDynamicLibrary(const std::string& name);
// The entry point, or null when the library has no such name.
void* FindLibrarySymbol(TLibraryHandle library, const char* name);
void CloseDynamicLibrary(TLibraryHandle library);
