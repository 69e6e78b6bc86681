#include "platform/GameSearchRoots.h"

#include <windows.h>

#include "platform/win32/RegistryValue.h"
#include "platform/win32/WideText.h"

namespace {

constexpr const char* kSteamUserKey = "Software\\Valve\\Steam";
constexpr const char* kSteamMachineKey = "SOFTWARE\\Valve\\Steam";
// The folder GOG's installers offer, and the one GOG Galaxy installs into
// under Program Files.
constexpr const char* kGogGamesFolder = "C:\\GOG Games";
constexpr const char* kGogGalaxyGames = "\\GOG Galaxy\\Games";

// Steam writes SteamPath with forward slashes ("c:/program files
// (x86)/steam"); the folder is used in paths joined with backslashes.
std::string Backslashed(std::string path) {
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

std::string EnvironmentValue(const wchar_t* name) {
  wchar_t buffer[MAX_PATH + 1] = {};
  const DWORD length = GetEnvironmentVariableW(name, buffer, MAX_PATH + 1);
  // 0: not set; more than the buffer: no Program Files folder is that long.
  return length > 0 && length <= MAX_PATH ? WideToUtf8(std::wstring_view(buffer, length)) : std::string();
}

}  // namespace

TGameSearchRoots PlatformGameSearchRoots() {
  TGameSearchRoots roots;
  std::string folder;
  if (ReadRegistryString(HKEY_CURRENT_USER, kSteamUserKey, 0, "SteamPath", folder) && !folder.empty()) {
    roots.SteamFolders.push_back(Backslashed(folder));
  }
  // Steam's installer is a 32-bit program, so its machine-wide key is in the
  // registry's 32-bit view: SOFTWARE\WOW6432Node\Valve\Steam on 64-bit
  // Windows, whichever width this program has. On 32-bit Windows the view
  // flags are ignored and both reads open SOFTWARE\Valve\Steam. The 64-bit
  // view is read as well, for a key some other tool wrote there.
  for (const REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
    if (ReadRegistryString(HKEY_LOCAL_MACHINE, kSteamMachineKey, view, "InstallPath", folder) && !folder.empty()) {
      roots.SteamFolders.push_back(Backslashed(folder));
    }
  }

  roots.GogFolders.push_back(kGogGamesFolder);
  // A 32-bit program on 64-bit Windows sees the 32-bit folder as
  // ProgramFiles, and the 64-bit one only as ProgramW6432.
  for (const wchar_t* name : {L"ProgramFiles", L"ProgramFiles(x86)", L"ProgramW6432"}) {
    std::string programFiles = EnvironmentValue(name);
    while (!programFiles.empty() && (programFiles.back() == '\\' || programFiles.back() == '/')) {
      programFiles.pop_back();
    }
    if (programFiles.empty()) continue;
    roots.GogFolders.push_back(programFiles);
    roots.GogFolders.push_back(programFiles + kGogGalaxyGames);
  }
  return roots;
}
