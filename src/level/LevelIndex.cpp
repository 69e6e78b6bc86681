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

// A folder is searched for by its name: Windows finds nothing at a path that
// ends in a separator.
std::string StampPath(std::string location) {
  while (!location.empty() && IsPathSeparator(location.back())) location.pop_back();
  return location;
}

}  // namespace

std::string EpisodeFolder(const std::string& gameDir) {
  std::string folder = gameDir;
  while (!folder.empty() && IsPathSeparator(folder.back())) folder.pop_back();
  return folder + "\\Episode\\";
}

TResourcePaths LevelResourcePaths(TResourcePaths paths, const std::string& gameDir, const std::string& levelPath) {
  const std::size_t gt = levelPath.find('>');
  paths.LevelGobPath = gt == std::string::npos ? std::string() : levelPath.substr(0, gt);
  std::string folder = gameDir;
  while (!folder.empty() && IsPathSeparator(folder.back())) folder.pop_back();
  folder += "\\Resource\\";
  std::vector<std::string> archives;
  const std::string own = CaseInsensitiveKey(ResourceFileName(paths.GameGobPath));
  for (const std::string& file : ListFolderFiles(folder)) {
    if ((HasExtension(file, ".GOB") || HasExtension(file, ".GOO")) && CaseInsensitiveKey(file) != own) archives.push_back(file);
  }
  std::sort(archives.begin(), archives.end(), NameBefore);
  paths.OtherGobPaths.clear();
  for (const std::string& archive : archives) paths.OtherGobPaths.push_back(folder + archive);
  return paths;
}

TLevelIndexBuilder::TLevelIndexBuilder(const std::string& gameDir) {
  const std::string folder = EpisodeFolder(gameDir);
  std::vector<std::string> archives;
  for (const std::string& file : ListFolderFiles(folder)) {
    if (HasExtension(file, ".GOB") || HasExtension(file, ".GOO")) archives.push_back(file);
  }
  std::sort(archives.begin(), archives.end(), NameBefore);
  const auto add = [this](std::string location) {
    TPlace place;
    place.Location = std::move(location);
    place.Found = FindFileStamp(StampPath(place.Location), place.Stamp);
    places_.push_back(std::move(place));
  };
  add(folder);
  for (const std::string& archive : archives) add(folder + archive);
  add(folder + "jkl\\");
}

bool TLevelIndexBuilder::Step(std::chrono::steady_clock::duration budget) {
  const auto start = std::chrono::steady_clock::now();
  while (!done_) {
    if (next_ + 1 < places_.size()) {
      ListArchive(places_[next_++].Location);
    } else if (next_ + 1 == places_.size()) {
      ListLooseFolder(places_[next_++].Location);
    } else {
      done_ = true;
    }
    if (std::chrono::steady_clock::now() - start >= budget) break;
  }
  return done_;
}

TLevelIndex TLevelIndexBuilder::BuildAll(const std::string& gameDir) {
  TLevelIndexBuilder builder(gameDir);
  while (!builder.Step(std::chrono::steady_clock::duration::max())) {
  }
  return std::move(builder.index_);
}

bool TLevelIndexBuilder::SourcesChanged() const {
  for (const TPlace& place : places_) {
    TFileStamp now;
    const bool found = FindFileStamp(StampPath(place.Location), now);
    if (found != place.Found || (found && (now.Time != place.Stamp.Time || now.Size != place.Stamp.Size))) return true;
  }
  return false;
}

void TLevelIndexBuilder::ListArchive(const std::string& path) {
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
    const auto place = listed.find(CaseInsensitiveKey(ResourceFileName(member.Name)));
    members.emplace_back(place == listed.end() ? listed.size() + 1 : place->second, member.Name);
  }
  std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return NameBefore(a.second, b.second);
  });
  for (const auto& entry : members) {
    const std::string& member = entry.second;
    std::string name = episode ? episode->LevelName(ResourceFileName(member)) : std::string();
    if (name.empty()) name = NameFromFile(member);
    index_.Levels.push_back({std::move(name), path + ">" + member, path});
  }
}

void TLevelIndexBuilder::ListLooseFolder(const std::string& folder) {
  std::vector<std::string> files;
  for (const std::string& file : ListFolderFiles(folder)) {
    if (HasExtension(file, ".JKL")) files.push_back(file);
  }
  std::sort(files.begin(), files.end(), NameBefore);
  for (const std::string& file : files) index_.Levels.push_back({NameFromFile(file), folder + file, ""});
}
