#pragma once
// Where this system says players keep their games today: the folders Steam
// is installed in, and the folders GOG's installers put games in. Only read
// (the registry, the environment, the home folder); nothing is changed.

#include <string>
#include <vector>

struct TGameSearchRoots {
  // Steam's own folders, the likeliest first; each holds
  // steamapps\libraryfolders.vdf, the list of its other libraries.
  std::vector<std::string> SteamFolders;
  // Folders that may directly hold the folder a GOG installer made.
  std::vector<std::string> GogFolders;
};

// Windows: Steam's folder from HKEY_CURRENT_USER\Software\Valve\Steam
// (SteamPath), then from HKEY_LOCAL_MACHINE\SOFTWARE\Valve\Steam
// (InstallPath) in the registry's 32-bit view (SOFTWARE\WOW6432Node\... on
// 64-bit Windows) and in its 64-bit view; GOG's folders: C:\GOG Games, and
// each Program Files folder (%ProgramFiles%, %ProgramFiles(x86)%,
// %ProgramW6432%) with its GOG Galaxy\Games. POSIX: ~/.steam/steam,
// ~/.local/share/Steam and Flatpak's Steam under ~/.var/app; no GOG folders.
// A value that is not there is left out; the same folder may come twice.
TGameSearchRoots PlatformGameSearchRoots();
