#pragma once
// The cast: every model of the game's data with the animations made for it
// (AnimationFit), so that any character can be shown with its own
// animations. Built from the data alone: the models under "3do\" and the
// animations under "3do\key\" of the game's archive, of the expansion's
// archive when one is set, and of the loose folders the resource lookup
// searches under ModelRootDir, with the key folder beside the models where
// a mod pack keeps their animations.
//
// A name is listed once, where the resource lookup would find it first:
// loose files before the game's archive, the game's archive before the
// expansion's (whose models and animations the lookup never reaches by a
// bare name, but whose container paths open all the same: the expansion
// shows the characters of its own, not its copies of the game's), and
// within an archive its first member of that name. Each entry says the game
// it comes from (the expansion's archive's are the expansion's; the rest,
// the game's archive and a mod's loose files, the game's) and carries the
// path it is read from: a loose file's path, or a container path
// "ARCHIVE>MEMBER". A member whose name the lookup refuses (absolute, or
// climbing out with "..") is not a resource; it is skipped with that
// reason. An archive's members in subfolders of those folders are listed; a
// loose folder is listed one level deep (the lookup reaches its subfolders
// only by a name with a folder part).
//
// Skipped, each with its reason, and never fatal: a member that cannot be
// opened; one whose reader reported an error (the reader keeps what it read,
// but a character made of half a file is no character to offer); an archive
// member whose data does not lie wholly inside the archive (it would read as
// a file cut short, without an error); a model of which nothing was read; an
// animation without tracks; an archive that cannot be opened. The
// expansion's archive not being there at all (its folder taken away) is no
// damage: it is passed over without a word.
//
// The index is built a slice at a time (TCastIndexBuilder::Step), so that a
// caller with a timer can build it between ticks without threads: first the
// places are listed, then every animation's header and track names are read
// (TKEYHeader), then every model, each fitted at once to all the animations.

#include <chrono>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/Settings.h"
#include "files/ResourceLookup.h"
#include "platform/FileSystem.h"
#include "scene/AnimationFit.h"

struct TCastAnimation {
  std::string Path;
  TGame Game = TGame::JediKnight;
  TAnimationFit Fit;
  std::int32_t Frames = 0;
  std::int32_t Fps = 0;
};

struct TCastModel {
  std::string Path;
  TGame Game = TGame::JediKnight;
  std::int32_t Nodes = 0;                  // the hierarchy's nodes, placeholders included
  std::vector<TCastAnimation> Animations;  // those that fit, best first: by score, then by name
};

struct TCastIndex {
  std::vector<TCastModel> Characters;  // models with at least one fitting animation, by name
  std::vector<TCastModel> Others;      // models without one (statues, weapons, props), by name
  std::vector<std::string> UnfittedAnimations;  // animations that fit no model, by name
  std::vector<TSkippedMember> Skipped;          // in the order met
};

// Where the cast is looked for. A loose folder is searched only when the
// model root is set: an empty root would make the lookup's loose folders the
// current folder and the root of the drive, which nobody chose.
using TCastSources = TResourcePaths;

class TCastIndexBuilder {
 public:
  explicit TCastIndexBuilder(TCastSources sources);
  TCastIndexBuilder(const TCastIndexBuilder&) = delete;
  TCastIndexBuilder& operator=(const TCastIndexBuilder&) = delete;

  // Does a slice of the work: one step (listing a place, reading one member,
  // or putting the index in order), then more while `budget` has not run
  // out. True once the index is complete; later calls do nothing.
  bool Step(std::chrono::steady_clock::duration budget);
  bool Done() const;
  // The index as built so far; complete once Step has returned true.
  const TCastIndex& Index() const { return index_; }

  // The whole index at once.
  static TCastIndex BuildAll(TCastSources sources);

  // Whether a place the index is built from changed on disk since the
  // builder was made: an archive written, cut, replaced, taken away or
  // back, a loose folder's entries added or removed. The index then no
  // longer says what the data holds.
  bool SourcesChanged() const;

 private:
  // A place to list, in the order the lookup searches them: a loose folder
  // (the files of the kind it is searched for) or an archive (its members
  // under "3do\" and "3do\key\").
  struct TPlace {
    enum Kind { LooseFolder, Archive } Where;
    std::string Location;   // the folder as the lookup joins it to a name, or the archive's path
    std::string Extension;  // a loose folder's kind: ".3DO", ".KEY", or empty for both
    TGame Game = TGame::JediKnight;
  };
  // A place as it was when the builder was made: whether it was there, and
  // its time and size.
  struct TPlaceStamp {
    bool Found = false;
    TFileStamp Stamp;
  };
  struct TAnimation {
    std::string Path;
    TGame Game = TGame::JediKnight;
    std::int32_t Frames = 0;
    std::int32_t Fps = 0;
    std::vector<std::int32_t> TrackNumbers;
    bool Fitted = false;  // fits at least one model
  };

  void ListPlace(const TPlace& place);
  // Lists a model or an animation under the name the lookup would find it
  // by, unless the name was found in an earlier place; `damage` says why a
  // member that holds its name is skipped.
  void Take(const std::string& name, const std::string& path, TGame game, bool model, const char* damage = nullptr);
  void ReadAnimation(const std::string& path, TGame game);
  void ReadModel(const std::string& path, TGame game);
  void Finish();
  void Skip(const std::string& path, const std::string& reason);

  std::vector<TPlace> places_;
  std::vector<TPlaceStamp> stamps_;  // one a place
  std::size_t nextPlace_ = 0;
  std::unordered_set<std::string> taken_;  // the lookup's keys of the names listed so far
  struct TListed {
    std::string Path;
    TGame Game;
  };
  std::vector<TListed> animationPaths_, modelPaths_;
  std::size_t nextAnimation_ = 0, nextModel_ = 0;
  std::vector<TAnimation> read_;  // the animations read, for fitting
  TNodeNameNumbers names_;
  bool done_ = false;
  TCastIndex index_;
};
