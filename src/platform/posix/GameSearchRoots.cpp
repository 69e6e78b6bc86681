#include "platform/GameSearchRoots.h"

#include "platform/posix/HomeFolder.h"

TGameSearchRoots PlatformGameSearchRoots() {
  TGameSearchRoots roots;
  std::string home = HomeFolder();
  if (home.empty()) return roots;
  while (!home.empty() && home.back() == '/') home.pop_back();  // "/" itself becomes "", joined below as "/"
  // ~/.steam/steam is the link Steam keeps to its folder wherever it is;
  // ~/.local/share/Steam is where Steam installs itself; Flatpak's Steam
  // lives under the application's own home.
  for (const char* folder :
       {"/.steam/steam", "/.local/share/Steam", "/.var/app/com.valvesoftware.Steam/.local/share/Steam"}) {
    roots.SteamFolders.push_back(home + folder);
  }
  return roots;
}
