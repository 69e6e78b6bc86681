#pragma once
// The front door of the game file system: container paths ("ARCHIVE>MEMBER"),
// the cache of open archives, and the search for a resource by its bare name
// in the places a TResourcePaths names: the loose folders under its model
// root, then the game's archives.

#include <cstdint>
#include <memory>
#include <string>

#include "core/Settings.h"
#include "files/Files.h"

// True when the path holds a ">" anywhere.
bool IsContainerPath(const std::string& path);

enum TContainerType : std::int32_t {
  kContainerOther = 0,      // another extension, or a .GOB whose check failed with an error
  kContainerBadGob = 1,     // a .GOB that does not begin with "GOB "
  kContainerGob2 = 2,       // a .GOB that begins with "GOB "
  kContainerGoo = 3,        // a .GOO, taken as GOB 2.0 unseen
  kContainerWad = 4,
  kContainerLab = 5,
  kContainerLfd = 6,
  kContainerMissing = 7,    // no file at the path
};
std::int32_t DetectContainerType(const std::string& path);

// A new container on the archive, not cached.
std::unique_ptr<TContainerFile> OpenContainer(const std::string& path);

// Whether a name from a data file stays under the folder it is looked for
// in: one that is absolute (a leading separator, a drive) or climbs out with
// ".." is not a resource, wherever it is looked for.
bool StaysUnderItsFolder(const std::string& name);

// Opens a plain path or a container path for reading; archives are taken
// from the cache or opened into it.
TFilePtr OpenResourceFile(const std::string& path);
// The cached container of the path, opened and cached first if needed (no
// eviction); it stays cached until shut-down. A cached one whose archive
// changed on disk reads its directory again first (and raises when it
// cannot).
TContainerFile& OpenKeptContainer(const std::string& path);
// Whether the archive holds the member; false for an empty path and for an
// archive that cannot be opened.
bool ArchiveHasFile(const std::string& archivePath, const std::string& memberName);
// modelRootDir + relative path, when a file is there; otherwise null.
TFilePtr OpenUnderModelRoot(const std::string& modelRootDir, const std::string& relativePath);
// Finds a resource by its bare name, by the places its extension says.
// Raises "Can't find file anywhere: NAME" when it is nowhere.
TFilePtr LocateResource(const TResourcePaths& paths, const std::string& name);

// Opens a resource the way the model and animation readers name them: a
// name with a folder part (a path or a container path) with
// OpenResourceFile, a bare name with LocateResource.
TFilePtr OpenNamedResource(const TResourcePaths& paths, const std::string& name);

// A member or file an index passed over, and why.
struct TSkippedMember {
  std::string Path;
  std::string Reason;
};

// The extension (dot included) and the bare name of a path, a container
// path's ">" counting as a backslash.
std::string ResourceFileExt(const std::string& path);
std::string ResourceFileName(const std::string& path);

// The cache of open archives, oldest first. Opening an archive while 11 or
// more are cached first evicts the oldest one that is not kept.
inline constexpr std::int32_t kMaxCachedContainers = 10;
std::int32_t OpenContainerCount();
const std::string& OpenContainerPath(std::int32_t index);
// Destroys every cached container (the unit's shut-down).
void CloseAllContainers();
