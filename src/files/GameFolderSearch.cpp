#include "files/GameFolderSearch.h"

#include <algorithm>
#include <set>

#include "core/Ascii.h"
#include "files/SteamAppManifest.h"
#include "files/SteamLibraryFolders.h"
#include "platform/FileSystem.h"

namespace {

bool EndsInSeparator(const std::string& path) {
  return !path.empty() && (path.back() == '\\' || path.back() == '/');
}

// `folder` and a relative path written with "\", joined with the platform's
// separator. A folder that ends in a separator ("C:\", "/") keeps just that one.
std::string JoinPath(std::string folder, const std::string& relative) {
  while (EndsInSeparator(folder)) folder.pop_back();
  std::string joined = folder + '\\' + relative;
  for (char& c : joined) {
    if (c == '\\' || c == '/') c = NativePathSeparator();
  }
  return joined;
}

// Folders already tried, by a key equal for two spellings of one folder.
class TFoldersSeen {
 public:
  // True the first time a folder is offered.
  bool Insert(const std::string& folder) {
    std::string unified = folder;
    for (char& c : unified) {
      if (c == '/') c = '\\';
    }
    while (unified.size() > 1 && EndsInSeparator(unified)) unified.pop_back();
    return seen_.insert(CaseInsensitiveKey(unified)).second;
  }

 private:
  std::set<std::string> seen_;
};

// The Steam libraries, each once: every Steam folder, followed by the
// libraries its list names.
std::vector<std::string> SteamLibraries(const TGameSearchRoots& roots) {
  std::vector<std::string> libraries;
  TFoldersSeen seen;
  for (const std::string& steam : roots.SteamFolders) {
    if (steam.empty()) continue;
    std::vector<std::string> folders{steam};
    for (std::string& library : ReadSteamLibraryFoldersFile(JoinPath(steam, kSteamLibraryList))) {
      folders.push_back(std::move(library));
    }
    for (std::string& library : folders) {
      if (seen.Insert(library)) libraries.push_back(std::move(library));
    }
  }
  return libraries;
}

// The names of the folders in a library's steamapps\common, in the order a
// player reads them (ASCII case ignored, then as spelled), the same on
// every platform.
std::vector<std::string> InstalledFolders(const std::string& common) {
  std::vector<std::string> names = ListFolderSubfolders(common);
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string upperA = UpperCaseASCII(a), upperB = UpperCaseASCII(b);
    return upperA != upperB ? upperA < upperB : a < b;
  });
  return names;
}

}  // namespace

std::vector<std::string> GameFolderCandidates(const TGameSearchRoots& roots, const TSoughtGame& game) {
  std::vector<std::string> candidates;
  TFoldersSeen tried;
  const auto offer = [&](const std::string& folder) {
    if (tried.Insert(folder)) candidates.push_back(folder);
  };
  for (const std::string& library : SteamLibraries(roots)) {
    const std::string common = JoinPath(library, kSteamCommonFolder);
    if (game.SteamFolder != nullptr) offer(JoinPath(common, game.SteamFolder));
    const std::string manifest = JoinPath(library, std::string(kSteamAppsFolder) + '\\' +
                                                       SteamAppManifestName(game.SteamAppId));
    if (const std::string installDir = ReadSteamAppInstallDirFile(manifest); !installDir.empty()) {
      offer(JoinPath(common, installDir));
    }
    // Steam names an app's folder as the app's maker chose, and has renamed
    // some; a folder that holds the game's file is the game's, whatever its
    // name.
    for (const std::string& name : InstalledFolders(common)) offer(JoinPath(common, name));
  }
  for (const std::string& gog : roots.GogFolders) {
    if (!gog.empty()) offer(JoinPath(gog, game.GogFolder));
  }
  return candidates;
}

std::string FindGameFolder(const TGameSearchRoots& roots, const TSoughtGame& game) {
  for (const std::string& candidate : GameFolderCandidates(roots, game)) {
    if (FileExists(candidate + game.HeldFile)) return candidate;
  }
  return {};
}

std::string FindExpansionFolder(const TGameSearchRoots& roots) { return FindGameFolder(roots, kSoughtExpansion); }
