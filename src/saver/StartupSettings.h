#pragma once
// The command line the screen-saver machinery passes, and the one stored
// setting (the game folder) loaded at start-up and saved at every normal end.

#include <functional>
#include <string>
#include <vector>

#include "core/GlobalVars.h"

class TSettingsStore;

inline constexpr const char* kGameDirValueName = "JK_DIR";

// Sets SaverMode and ParentWindow from the arguments (without the program's
// own name). foregroundWindow is asked for the window that had the focus when
// the program started.
void ParseCommandLine(const std::vector<std::string>& args, const std::function<TWindowHandle()>& foregroundWindow);
// The same, asking the platform for the foreground window.
void ParseCommandLine(const std::vector<std::string>& args);

// Reads JK_DIR into GameDir when the store's key opens (an empty value when
// the key has none; the default stays when the key cannot be opened), then
// rebuilds the derived paths in either case.
void LoadSettings(TSettingsStore& store);
// Writes GameDir as JK_DIR, creating the key if needed. A store that cannot be
// written is passed over silently: the saver must still end normally.
void SaveSettings(TSettingsStore& store);

// The unit's start-up (ParseCommandLine, then LoadSettings) and shut-down
// (SaveSettings).
void KessviewInitStartup(const std::vector<std::string>& args, TSettingsStore& store);
void KessviewInitShutdown(TSettingsStore& store);
