#pragma once
// Where the game, and its expansion, are looked for when no folder has been
// stored for them yet (the first run): the folders today's stores install
// them in, under the places the platform names (PlatformGameSearchRoots).

#include <string>
#include <vector>

#include "core/Settings.h"
#include "platform/GameSearchRoots.h"

// Steam's list of its libraries, in its own folder, and the folder a
// library installs its apps in (each in a folder of its own, named by the
// app's manifest, steamapps\appmanifest_<id>.acf).
inline constexpr const char* kSteamLibraryList = "steamapps\\libraryfolders.vdf";
inline constexpr const char* kSteamAppsFolder = "steamapps";
inline constexpr const char* kSteamCommonFolder = "steamapps\\common";

// A game as the search knows it: its Steam app and the folder Steam is known
// to make for it (none: not known), the folder GOG's installer makes, and
// the file, under a folder, that says the game is there.
struct TSoughtGame {
  const char* SteamAppId;
  const char* SteamFolder;
  const char* GogFolder;
  const char* HeldFile;
};
// Jedi Knight: Steam's app 32380, in steamapps\common\Star Wars Jedi Knight,
// and GOG's Star Wars Jedi Knight - Dark Forces 2; there when
// Resource\Res2.gob is.
inline constexpr TSoughtGame kSoughtGame = {"32380", "Star Wars Jedi Knight", "Star Wars Jedi Knight - Dark Forces 2",
                                            kGameGobSuffix};
// Mysteries of the Sith: Steam's app 32390, and GOG's Star Wars Jedi Knight -
// Mysteries of the Sith; there when Resource\JKMRES.GOO is.
inline constexpr TSoughtGame kSoughtExpansion = {"32390", nullptr, "Star Wars Jedi Knight - Mysteries of the Sith",
                                                 kExpansionGobSuffix};

// The folders that may hold the game, in the order they are tried: for each
// Steam library (each Steam folder, itself and then every library its
// libraryfolders.vdf lists: ReadSteamLibraryFoldersFile), in its
// steamapps\common first the folder Steam is known to make, then the one
// the app's manifest names (ReadSteamAppInstallDirFile; a manifest that is
// missing or damaged before its installdir names none), then every folder
// there by name (ASCII case ignored), so that a game installed under any
// name is found by what it holds; then each GOG folder with GOG's folder.
// Spelled with the platform's separator (NativePathSeparator). A folder
// named again (Steam lists its own folder among its libraries; the registry
// may name it twice, spelled differently; the manifest names the known
// folder) is tried once: names are compared with their separators unified,
// trailing ones dropped, and case ignored as the platform ignores it.
std::vector<std::string> GameFolderCandidates(const TGameSearchRoots& roots, const TSoughtGame& game = kSoughtGame);

// The first of those that holds the game's file (FileExists, which on POSIX
// also finds the names in any case); "" when none has it.
std::string FindGameFolder(const TGameSearchRoots& roots, const TSoughtGame& game = kSoughtGame);
// The same for the expansion (kSoughtExpansion).
std::string FindExpansionFolder(const TGameSearchRoots& roots);
