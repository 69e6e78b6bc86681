#include "level/LevelIndex.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/Ascii.h"
#include "files/Files.h"
#include "level/Episode.h"

namespace {

constexpr std::string_view kLevelFolder = "JKL\\";

bool HasExtension(const std::string& path, std::string_view extension) {
  return UpperCaseASCII(ResourceFileExt(path)) == extension;
}

bool IsLevelMember(const std::string& name) {
  return name.size() > kLevelFolder.size() && UpperCaseASCII(name.substr(0, kLevelFolder.size())) == kLevelFolder &&
         HasExtension(name, ".JKL");
}

// The order a player reads names in: ASCII case ignored, then as spelled, so
// that it is the same on every platform.
bool NameBefore(const std::string& a, const std::string& b) {
  const std::string upperA = UpperCaseASCII(a), upperB = UpperCaseASCII(b);
  return upperA != upperB ? upperA < upperB : a < b;
}

// A level's name from its file name: "jkl\01narshadda.jkl" is 01narshadda.
std::string NameFromFile(const std::string& path) {
  std::string name = ResourceFileName(path);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

// The episode an archive carries, if it has one that can be read; a level
// archive without one (or with a broken one) still has its levels.
std::optional<TEpisode> ArchiveEpisode(TContainerFile& archive) {
  if (archive.Files.IndexOf("episode.jk") < 0) return std::nullopt;
  try {
    TTextFile text(archive.OpenFile("episode.jk", 0));
    return ReadEpisode(text);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// A folder is searched for by its name (Windows finds nothing at a path that
// ends in a separator), and a game folder's subfolders are joined to it
// with one.
std::string WithoutTrailingSeparators(std::string folder) {
  while (!folder.empty() && IsPathSeparator(folder.back())) folder.pop_back();
  return folder;
}

// The archives in a game folder's "Resource\" (.gob and .goo) but its own
// archive, by name, as paths.
std::vector<std::string> ResourceArchives(const std::string& gameDir, const std::string& ownArchive) {
  const std::string folder = WithoutTrailingSeparators(gameDir) + "\\Resource\\";
  std::vector<std::string> archives;
  const std::string own = CaseInsensitiveKey(ResourceFileName(ownArchive));
  for (const std::string& file : ListFolderFiles(folder)) {
    if ((HasExtension(file, ".GOB") || HasExtension(file, ".GOO")) && CaseInsensitiveKey(file) != own) archives.push_back(file);
  }
  std::sort(archives.begin(), archives.end(), NameBefore);
  for (std::string& archive : archives) archive = folder + archive;
  return archives;
}

// Whether a path lies in a folder (ending in a separator): separators of
// either kind, case ignored as the platform ignores it.
bool LiesIn(const std::string& path, const std::string& folder) {
  const auto unified = [](std::string text) {
    for (char& c : text) {
      if (c == '/') c = '\\';
    }
    return CaseInsensitiveKey(text);
  };
  const std::string key = unified(folder);
  return unified(path).compare(0, key.size(), key) == 0;
}

}  // namespace

std::string EpisodeFolder(const std::string& gameDir) { return WithoutTrailingSeparators(gameDir) + "\\Episode\\"; }

TResourcePaths LevelResourcePaths(TResourcePaths paths, const std::string& gameDir, const std::string& levelPath,
                                  const std::string& expansionDir) {
  const std::size_t gt = levelPath.find('>');
  paths.LevelGobPath = gt == std::string::npos ? std::string() : levelPath.substr(0, gt);
  std::vector<std::string> others = ResourceArchives(gameDir, paths.GameGobPath);
  if (!expansionDir.empty() && LiesIn(levelPath.substr(0, gt), EpisodeFolder(expansionDir))) {
    // The expansion's level: its textures, models and colormaps are the
    // expansion's own, some named as the game's are.
    const std::string expansionGob =
        paths.ExpansionGobPath.empty() ? WithoutTrailingSeparators(expansionDir) + kExpansionGobSuffix
                                       : paths.ExpansionGobPath;
    std::vector<std::string> archives = ResourceArchives(expansionDir, expansionGob);
    archives.push_back(paths.GameGobPath);
    archives.insert(archives.end(), others.begin(), others.end());
    others = std::move(archives);
    paths.GameGobPath = expansionGob;
  }
  paths.OtherGobPaths = std::move(others);
  return paths;
}

TLevelIndexBuilder::TLevelIndexBuilder(const std::string& gameDir, const std::string& expansionDir) {
  AddGame(gameDir, TGame::JediKnight);
  if (!expansionDir.empty()) AddGame(expansionDir, TGame::Expansion);
}

void TLevelIndexBuilder::AddGame(const std::string& folder, TGame game) {
  const std::string episodes = EpisodeFolder(folder);
  std::vector<std::string> archives;
  for (const std::string& file : ListFolderFiles(episodes)) {
    if (HasExtension(file, ".GOB") || HasExtension(file, ".GOO")) archives.push_back(file);
  }
  std::sort(archives.begin(), archives.end(), NameBefore);
  AddPlace(TPlace::Folder, episodes, game);
  for (const std::string& archive : archives) AddPlace(TPlace::Archive, episodes + archive, game);
  AddPlace(TPlace::LooseFolder, episodes + "jkl\\", game);
}

void TLevelIndexBuilder::AddPlace(TPlace::Kind where, std::string location, TGame game) {
  TPlace place{where, std::move(location), game, false, {}};
  place.Found = FindFileStamp(WithoutTrailingSeparators(place.Location), place.Stamp);
  places_.push_back(std::move(place));
}

bool TLevelIndexBuilder::Step(std::chrono::steady_clock::duration budget) {
  const auto start = std::chrono::steady_clock::now();
  while (!done_) {
    // A folder is only watched: passing it is no step.
    while (next_ < places_.size() && places_[next_].Where == TPlace::Folder) ++next_;
    if (next_ < places_.size()) {
      const TPlace& place = places_[next_++];
      if (place.Where == TPlace::Archive) {
        ListArchive(place);
      } else {
        ListLooseFolder(place);
      }
    } else {
      done_ = true;
    }
    if (std::chrono::steady_clock::now() - start >= budget) break;
  }
  return done_;
}

TLevelIndex TLevelIndexBuilder::BuildAll(const std::string& gameDir, const std::string& expansionDir) {
  TLevelIndexBuilder builder(gameDir, expansionDir);
  while (!builder.Step(std::chrono::steady_clock::duration::max())) {
  }
  return std::move(builder.index_);
}

bool TLevelIndexBuilder::SourcesChanged() const {
  for (const TPlace& place : places_) {
    TFileStamp now;
    const bool found = FindFileStamp(WithoutTrailingSeparators(place.Location), now);
    if (found != place.Found || (found && (now.Time != place.Stamp.Time || now.Size != place.Stamp.Size))) return true;
  }
  return false;
}

void TLevelIndexBuilder::ListArchive(const TPlace& place) {
  const std::string& path = place.Location;
  std::unique_ptr<TContainerFile> archive;
  try {
    archive = OpenContainer(path);
  } catch (const std::exception& e) {
    index_.Skipped.push_back({path, e.what()});
    return;
  }
  const std::optional<TEpisode> episode = ArchiveEpisode(*archive);
  TFileStamp stamp;
  const bool sized = FindFileStamp(path, stamp);

  // Each level once, at its first member of that name: the one whoever
  // opens it by name gets. The episode's levels come first, in its order,
  // then the rest by name.
  std::unordered_map<std::string, std::size_t> listed;
  if (episode) {
    for (std::size_t i = 0; i < episode->Levels.size(); ++i) listed.try_emplace(CaseInsensitiveKey(episode->Levels[i].File), i);
  }
  std::unordered_set<std::string> taken;
  std::vector<std::pair<std::size_t, std::string>> members;  // the place in the episode (or none), the member
  for (const auto& member : archive->Files) {
    if (!IsLevelMember(member.Name) || !taken.insert(CaseInsensitiveKey(member.Name)).second) continue;
    const TFileInfo& info = *member.Value;
    if (sized && (info.Offset < 0 || info.Size < 0 || std::int64_t{info.Offset} + info.Size > std::int64_t{stamp.Size})) {
      index_.Skipped.push_back(
          {path + ">" + member.Name, "its data lies outside the archive: the archive is cut short or its directory damaged"});
      continue;
    }
    const auto at = listed.find(CaseInsensitiveKey(ResourceFileName(member.Name)));
    members.emplace_back(at == listed.end() ? listed.size() + 1 : at->second, member.Name);
  }
  std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return NameBefore(a.second, b.second);
  });
  for (const auto& entry : members) {
    const std::string& member = entry.second;
    std::string name = episode ? episode->LevelName(ResourceFileName(member)) : std::string();
    if (name.empty()) name = NameFromFile(member);
    index_.Levels.push_back({std::move(name), path + ">" + member, path, place.Game});
  }
}

void TLevelIndexBuilder::ListLooseFolder(const TPlace& place) {
  const std::string& folder = place.Location;
  std::vector<std::string> files;
  for (const std::string& file : ListFolderFiles(folder)) {
    if (HasExtension(file, ".JKL")) files.push_back(file);
  }
  std::sort(files.begin(), files.end(), NameBefore);
  for (const std::string& file : files) index_.Levels.push_back({NameFromFile(file), folder + file, "", place.Game});
}
