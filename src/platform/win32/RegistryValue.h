#pragma once
// String values read from the registry, for the settings store and for the
// search for the game, through the wide API and handed on as UTF-8. Nothing
// assumes a terminating zero in what the registry hands back.

#include <windows.h>

#include <string>

enum class TRegistryRead {
  Read,    // a REG_SZ or REG_EXPAND_SZ value (not expanded)
  Absent,  // no value of that name, or one that is not a string
  Failed,  // the key could not be read
};

// The value `name` of an open key.
TRegistryRead ReadRegistryString(HKEY key, const std::string& name, std::string& value);

// Opens `path` under `root` for reading only (KEY_READ and the view flags in
// `view`: KEY_WOW64_32KEY, KEY_WOW64_64KEY or 0) and reads the value `name`:
// true when it is a string, with its text in `value`.
bool ReadRegistryString(HKEY root, const std::string& path, REGSAM view, const std::string& name,
                        std::string& value);
