/*
 * Loads libraries by UTF-8 name through the wide-character API and looks up their exports.
 */
#include "platform/DynamicLibrary.h"

#include <windows.h>

#include "platform/win32/WideText.h"

TLibraryHandle OpenDynamicLibrary(const std::string& name) { return LoadLibraryW(Utf8ToWide(name).c_str()); }

void* FindLibrarySymbol(TLibraryHandle library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void CloseDynamicLibrary(TLibraryHandle library) {
  // A null handle, as a failed load returns, is skipped.
  if (library) FreeLibrary(static_cast<HMODULE>(library));
}
