#include "files/GameFolderSearch.h"

#include <set>

#include "core/Settings.h"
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

}  // namespace

std::vector<std::string> GameFolderCandidates(const TGameSearchRoots& roots) {
  std::vector<std::string> candidates;
  TFoldersSeen libraries;
  for (const std::string& steam : roots.SteamFolders) {
    if (steam.empty()) continue;
    std::vector<std::string> folders{steam};
    for (std::string& library : ReadSteamLibraryFoldersFile(JoinPath(steam, kSteamLibraryList))) {
      folders.push_back(std::move(library));
    }
    for (const std::string& library : folders) {
      if (libraries.Insert(library)) candidates.push_back(JoinPath(library, kSteamGameFolder));
    }
  }
  TFoldersSeen gogFolders;
  for (const std::string& gog : roots.GogFolders) {
    if (!gog.empty() && gogFolders.Insert(gog)) candidates.push_back(JoinPath(gog, kGogGameFolder));
  }
  return candidates;
}

std::string FindGameFolder(const TGameSearchRoots& roots) {
  for (const std::string& candidate : GameFolderCandidates(roots)) {
    if (FileExists(candidate + kGameGobSuffix)) return candidate;
  }
  return {};
}
