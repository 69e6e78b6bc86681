#pragma once
// The levels of the game's folder: every level in every GOB (and .goo) in
// its "Episode\" folder, where the game keeps its own episodes and a player
// drops the community's, and every loose level in "Episode\jkl\"; then,
// when the expansion's folder is known, the same of the expansion's
// "Episode\" folder (its episodes are .goo archives). A level is named as
// its episode (episode.jk) lists it, or else by its file name, and carries
// the game it comes from.
//
// The archives are taken in the order of their names (ASCII case ignored);
// within one, the levels its episode lists come first, in its order, then
// the others by name. Each entry carries the path it is read from (a
// container path "ARCHIVE>MEMBER" or a loose file's path) and its archive,
// where the level's own materials and models are looked for first.
//
// Skipped, each with its reason, and never fatal: an archive that cannot be
// opened, and a member whose data does not lie wholly inside its archive.
// A folder that is not there (an expansion's folder taken away) lists
// nothing, without a word.
//
// The index is built a slice at a time (TLevelIndexBuilder::Step), one
// archive a step, so that a caller with a timer can build it between ticks.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "files/ResourceLookup.h"
#include "platform/FileSystem.h"

struct TLevelEntry {
  std::string Name;
  std::string Path;
  std::string Archive;  // the GOB it is in; empty for a loose level
  TGame Game = TGame::JediKnight;
};

struct TLevelIndex {
  std::vector<TLevelEntry> Levels;
  std::vector<TSkippedMember> Skipped;  // in the order met
};

// The folder of a game folder's levels: GameDir + "\Episode\".
std::string EpisodeFolder(const std::string& gameDir);

// Where a level's resources are looked for: in its own archive first (the
// part of a container path before ">"; none for a loose level), then as
// `paths` says, with the game folder's other archives in "Resource\" (every
// .gob and .goo there but the game's own archive, by name: the game keeps
// the levels' textures in Res1hi.gob) after the game's archive. A level of
// the expansion (one under expansionDir's Episode folder, when expansionDir
// is given) looks in the expansion's archives first: the expansion's own
// (paths.ExpansionGobPath, or expansionDir's Resource\JKMRES.GOO) in the
// game's archive's place, then its other archives in "Resource\", then the
// game's archive and the game's other archives.
TResourcePaths LevelResourcePaths(TResourcePaths paths, const std::string& gameDir, const std::string& levelPath,
                                  const std::string& expansionDir = {});

class TLevelIndexBuilder {
 public:
  // The game folder's levels, then, when expansionDir is not empty, the
  // expansion's.
  explicit TLevelIndexBuilder(const std::string& gameDir, const std::string& expansionDir = {});
  TLevelIndexBuilder(const TLevelIndexBuilder&) = delete;
  TLevelIndexBuilder& operator=(const TLevelIndexBuilder&) = delete;

  // Lists one archive (or the loose levels), then more while `budget` has
  // not run out. True once the index is complete; later calls do nothing.
  bool Step(std::chrono::steady_clock::duration budget);
  bool Done() const { return done_; }
  // The index as built so far; complete once Step has returned true.
  const TLevelIndex& Index() const { return index_; }

  static TLevelIndex BuildAll(const std::string& gameDir, const std::string& expansionDir = {});

  // Whether an archive or a folder the index was built from changed on disk
  // since the builder was made (written, cut, added, taken away).
  bool SourcesChanged() const;

 private:
  struct TPlace {
    // An Episode folder (watched, not listed), an archive, or the loose
    // levels' folder.
    enum Kind { Folder, Archive, LooseFolder } Where;
    std::string Location;  // an archive, or a folder (ending in a separator)
    TGame Game;
    bool Found = false;
    TFileStamp Stamp;
  };

  void AddGame(const std::string& folder, TGame game);
  void AddPlace(TPlace::Kind where, std::string location, TGame game);
  void ListArchive(const TPlace& place);
  void ListLooseFolder(const TPlace& place);

  // For each game, its Episode folder first, then what it was listed from.
  std::vector<TPlace> places_;
  std::size_t next_ = 0;
  bool done_ = false;
  TLevelIndex index_;
};
