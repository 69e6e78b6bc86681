#pragma once
// Where the game is looked for when no game folder has been stored yet (the
// first run): the folders today's stores install it in, under the places
// the platform names (PlatformGameSearchRoots).

#include <string>
#include <vector>

#include "platform/GameSearchRoots.h"

// Steam's list of its libraries, in its own folder, and the game's folder in
// a library (Steam's app 32380).
inline constexpr const char* kSteamLibraryList = "steamapps\\libraryfolders.vdf";
inline constexpr const char* kSteamGameFolder = "steamapps\\common\\Star Wars Jedi Knight";
// The folder GOG's installer makes for the game.
inline constexpr const char* kGogGameFolder = "Star Wars Jedi Knight - Dark Forces 2";

// The folders that may hold the game, in the order they are tried: for each
// Steam folder, itself and then every library its libraryfolders.vdf lists
// (ReadSteamLibraryFoldersFile), each with steamapps\common\Star Wars Jedi
// Knight; then each GOG folder with Star Wars Jedi Knight - Dark Forces 2.
// Spelled with the platform's separator (NativePathSeparator). A folder
// named again (Steam lists its own folder among its libraries; the registry
// may name it twice, spelled differently) is tried once: names are compared
// with their separators unified, trailing ones dropped, and case ignored as
// the platform ignores it.
std::vector<std::string> GameFolderCandidates(const TGameSearchRoots& roots);

// The first of those whose Resource\Res2.gob exists (FileExists, which on
// POSIX also finds the names in any case); "" when none has it.
std::string FindGameFolder(const TGameSearchRoots& roots);
