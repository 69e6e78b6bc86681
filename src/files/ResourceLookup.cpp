#include "files/ResourceLookup.h"

#include <vector>

#include "core/Messages.h"
#include "core/TextScan.h"
#include "files/GobArchive.h"

namespace {

struct TCachedContainer {
  std::string Path;
  std::string Key;  // CaseInsensitiveKey(Path), made once
  std::unique_ptr<TContainerFile> Container;
};

// The cache of open archives, in the order they were opened.
std::vector<TCachedContainer>& OpenContainers() {
  static std::vector<TCachedContainer> containers;
  return containers;
}

TContainerFile* FindCachedContainer(const std::string& path) {
  const std::string key = CaseInsensitiveKey(path);
  for (TCachedContainer& cached : OpenContainers()) {
    if (cached.Key == key) return cached.Container.get();
  }
  return nullptr;
}

// Makes room for one more container: past the limit, the longest-cached one
// that is not kept leaves. Age of entry decides, not use.
void EvictOldestUnkept() {
  auto& containers = OpenContainers();
  if (static_cast<std::int32_t>(containers.size()) <= kMaxCachedContainers) return;
  for (auto it = containers.begin(); it != containers.end(); ++it) {
    if (!it->Container->Kept) {
      containers.erase(it);
      return;
    }
  }
}

TContainerFile& CacheContainer(const std::string& path) {
  auto container = OpenContainer(path);
  OpenContainers().push_back({path, CaseInsensitiveKey(path), std::move(container)});
  return *OpenContainers().back().Container;
}

// The extension of a name: from the last "." after the last backslash or
// colon, dot included.
std::string ExtensionOf(const std::string& path) {
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos) return {};
  for (std::size_t i = dot + 1; i < path.size(); ++i) {
    if (IsPathSeparator(path[i]) || path[i] == ':') return {};
  }
  return path.substr(dot);
}

std::string WithFirstGreaterAsBackslash(std::string path) {
  const std::size_t gt = path.find('>');
  if (gt != std::string::npos) path[gt] = '\\';
  return path;
}

struct TPlace {
  enum Kind { Loose, LevelArchive, GameArchive, OtherArchives, ExpansionArchive } Where;
  const char* Folder;
};

// Where each kind of resource is looked for, in order: a level's own
// archive first (an add-on level brings its own textures and models), then
// as for a character alone.
const std::vector<TPlace>* PlacesFor(const std::string& extension) {
  static const std::vector<TPlace> kMat = {{TPlace::LevelArchive, "mat\\"},       {TPlace::LevelArchive, "3do\\mat\\"},
                                           {TPlace::Loose, "mat\\"},              {TPlace::Loose, "3do\\mat\\"},
                                           {TPlace::GameArchive, "mat\\"},        {TPlace::GameArchive, "3do\\mat\\"},
                                           {TPlace::OtherArchives, "mat\\"},      {TPlace::OtherArchives, "3do\\mat\\"},
                                           {TPlace::ExpansionArchive, "mat\\"},   {TPlace::ExpansionArchive, "3do\\mat\\"}};
  static const std::vector<TPlace> k3do = {{TPlace::LevelArchive, "3do\\"},
                                           {TPlace::Loose, "3do\\"},
                                           {TPlace::GameArchive, "3do\\"},
                                           {TPlace::OtherArchives, "3do\\"}};
  // The loose animation folder is written with a leading backslash: it is
  // looked for from the root of the drive (or of the file system).
  static const std::vector<TPlace> kKey = {{TPlace::LevelArchive, "3do\\key\\"},
                                           {TPlace::Loose, "\\3do\\key\\"},
                                           {TPlace::GameArchive, "3do\\key\\"},
                                           {TPlace::OtherArchives, "3do\\key\\"}};
  static const std::vector<TPlace> kCmp = {{TPlace::LevelArchive, "misc\\cmp\\"},
                                           {TPlace::Loose, "misc\\cmp\\"},
                                           {TPlace::GameArchive, "misc\\cmp\\"},
                                           {TPlace::OtherArchives, "misc\\cmp\\"}};
  static const std::vector<TPlace> kPup = {{TPlace::LevelArchive, "misc\\pup\\"},
                                           {TPlace::Loose, "misc\\pup\\"},
                                           {TPlace::GameArchive, "misc\\pup\\"},
                                           {TPlace::OtherArchives, "misc\\pup\\"}};
  if (extension == ".MAT") return &kMat;
  if (extension == ".3DO") return &k3do;
  if (extension == ".KEY") return &kKey;
  if (extension == ".CMP") return &kCmp;
  if (extension == ".PUP") return &kPup;
  return nullptr;
}

TFilePtr TryArchive(const std::string& archive, const std::string& member) {
  if (!ArchiveHasFile(archive, member)) return nullptr;
  return OpenResourceFile(archive + ">" + member);
}

TFilePtr TryPlace(const TResourcePaths& paths, const TPlace& place, const std::string& name) {
  const std::string member = place.Folder + name;
  switch (place.Where) {
    case TPlace::Loose: return OpenUnderModelRoot(paths.ModelRootDir, member);
    case TPlace::LevelArchive: return TryArchive(paths.LevelGobPath, member);
    case TPlace::GameArchive: return TryArchive(paths.GameGobPath, member);
    case TPlace::ExpansionArchive: return TryArchive(paths.ExpansionGobPath, member);
    case TPlace::OtherArchives:
      for (const std::string& archive : paths.OtherGobPaths) {
        if (TFilePtr file = TryArchive(archive, member)) return file;
      }
      return nullptr;
  }
  return nullptr;
}

}  // namespace

bool IsContainerPath(const std::string& path) { return path.find('>') != std::string::npos; }

bool StaysUnderItsFolder(const std::string& name) {
  if (name.empty() || IsPathSeparator(name[0]) || name[0] == '/' || name.find(':') != std::string::npos) return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = start;
    while (end < name.size() && name[end] != '\\' && name[end] != '/') ++end;
    if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

std::int32_t DetectContainerType(const std::string& path) {
  if (!FileExists(path)) return kContainerMissing;
  const std::string extension = UpperCaseASCII(ExtensionOf(path));
  if (extension == ".WAD") return kContainerWad;
  if (extension == ".LAB") return kContainerLab;
  if (extension == ".LFD") return kContainerLfd;
  if (extension == ".GOO") return kContainerGoo;
  if (extension != ".GOB") return kContainerOther;
  try {
    TFilePtr file(new TDiskFile(path));
    char signature[4] = {};
    const std::int32_t got = file->Read(signature, 4);
    return got == 4 && std::string(signature, 4) == "GOB " ? kContainerGob2 : kContainerBadGob;
  } catch (const std::exception&) {
    return kContainerOther;
  }
}

std::unique_ptr<TContainerFile> OpenContainer(const std::string& path) {
  switch (DetectContainerType(path)) {
    case kContainerGob2:
    case kContainerGoo: return std::make_unique<TGOB2Directory>(path);
    case kContainerMissing: throw Exception(path + " not found");
    default: throw Exception(path + " is not a container");
  }
}

TFilePtr OpenResourceFile(const std::string& path) {
  const std::size_t gt = path.find('>');
  if (gt == std::string::npos) return TFilePtr(new TDiskFile(path));
  const std::string archive = path.substr(0, gt);
  const std::string member = path.substr(gt + 1);
  TContainerFile* container = FindCachedContainer(archive);
  if (!container) {
    EvictOldestUnkept();  // stands even when the opening below fails
    container = &CacheContainer(archive);
  }
  return container->OpenFile(member, 0);
}

TContainerFile& OpenKeptContainer(const std::string& path) {
  TContainerFile* container = FindCachedContainer(path);
  if (!container) {
    container = &CacheContainer(path);
  } else if (container->ChangeControl.Changed()) {
    // The archive was written, cut, replaced or taken away since its
    // directory was read: what it holds is asked of it as it is now, as
    // OpenFile asks, not of a directory that names other data (or, after a
    // reading that failed, nothing at all).
    container->Refresh();
  }
  container->Kept = true;
  return *container;
}

bool ArchiveHasFile(const std::string& archivePath, const std::string& memberName) {
  if (archivePath.empty()) return false;
  try {
    return OpenKeptContainer(archivePath).Files.IndexOf(memberName) >= 0;
  } catch (const std::exception&) {
    return false;  // an archive that cannot be opened holds nothing: the search goes on
  }
}

TFilePtr OpenUnderModelRoot(const std::string& modelRootDir, const std::string& relativePath) {
  const std::string path = modelRootDir + relativePath;
  if (!FileExists(path)) return nullptr;
  return OpenResourceFile(path);
}

TFilePtr LocateResource(const TResourcePaths& paths, const std::string& name) {
  if (StaysUnderItsFolder(name)) {
    if (TFilePtr file = OpenUnderModelRoot(paths.ModelRootDir, name)) return file;
    if (const auto* places = PlacesFor(UpperCaseASCII(ResourceFileExt(name)))) {
      for (const TPlace& place : *places) {
        if (TFilePtr file = TryPlace(paths, place, name)) return file;
      }
    }
  }
  const std::string message = "Can't find file anywhere: " + name;
  ReportMessage(1, message);
  throw Exception(message);
}

TFilePtr OpenNamedResource(const TResourcePaths& paths, const std::string& name) {
  for (const char c : name) {
    if (IsPathSeparator(c) || c == ':') return OpenResourceFile(name);
  }
  return LocateResource(paths, name);
}

std::string ResourceFileExt(const std::string& path) { return ExtensionOf(WithFirstGreaterAsBackslash(path)); }

std::string ResourceFileName(const std::string& path) { return ExtractName(WithFirstGreaterAsBackslash(path)); }

std::int32_t OpenContainerCount() { return static_cast<std::int32_t>(OpenContainers().size()); }

const std::string& OpenContainerPath(std::int32_t index) { return OpenContainers().at(static_cast<std::size_t>(index)).Path; }

void CloseAllContainers() { OpenContainers().clear(); }
