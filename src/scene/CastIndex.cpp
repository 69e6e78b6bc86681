#include "scene/CastIndex.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

#include "anim/KeyHeader.h"
#include "core/Ascii.h"
#include "core/Messages.h"
#include "files/Files.h"
#include "files/ResourceLookup.h"
#include "model/Model3do.h"
#include "platform/FileSystem.h"

namespace {

constexpr const char* kModelFolder = "3DO\\";
constexpr const char* kAnimationFolder = "3DO\\KEY\\";

// Keeps the first message the readers report while it lives; the sink it
// replaced comes back when it goes.
class TFirstMessage {
 public:
  TFirstMessage()
      : previous_(SetMessageSink([this](std::uint8_t, const std::string& text) {
          if (!Seen) Text = text;
          Seen = true;
        })) {}
  TFirstMessage(const TFirstMessage&) = delete;
  TFirstMessage& operator=(const TFirstMessage&) = delete;
  ~TFirstMessage() { SetMessageSink(std::move(previous_)); }

  bool Seen = false;
  std::string Text;

 private:
  TMessageSink previous_;
};

// Whether an archive member's name begins with the folder (upper case, ASCII
// case ignored): members are named with backslashes, as the lookup asks.
bool InFolder(const std::string& name, std::string_view folder) {
  if (name.size() <= folder.size()) return false;
  for (std::size_t i = 0; i < folder.size(); ++i) {
    if (UpperCaseASCII(name[i]) != folder[i]) return false;
  }
  return true;
}

// Lists are ordered by the name a player reads (the bare file name, ASCII
// case ignored), then by the whole path, so that the order is the same on
// every platform and in every archive order.
bool NameBefore(const std::string& a, const std::string& b) {
  const std::string nameA = UpperCaseASCII(ResourceFileName(a));
  const std::string nameB = UpperCaseASCII(ResourceFileName(b));
  if (nameA != nameB) return nameA < nameB;
  return a < b;
}

// The members and files listed are read by their full paths: nothing is
// looked up by a bare name.
const TResourcePaths kByFullPath{};

}  // namespace

TCastIndexBuilder::TCastIndexBuilder(TCastSources sources) {
  std::string root = std::move(sources.ModelRootDir);
  if (!root.empty()) {
    // The lookup joins names to the root by plain concatenation; a root given
    // without its separator is given one, as the inspector's option does.
    if (root.back() != '\\' && root.back() != '/') root += '\\';
    places_.push_back({TPlace::LooseFolder, root, ""});
    places_.push_back({TPlace::LooseFolder, root + "3do\\", ".3DO"});
    // The lookup's loose animation folder begins with a backslash of its own;
    // joined the same way, it names the same files.
    places_.push_back({TPlace::LooseFolder, root + "\\3do\\key\\", ".KEY"});
    // And a key folder beside the models, where a mod pack puts a
    // character's animations next to its model and its mat folder.
    places_.push_back({TPlace::LooseFolder, root + "key\\", ".KEY"});
  }
  if (!sources.GameGobPath.empty()) places_.push_back({TPlace::Archive, sources.GameGobPath, ""});
  if (!sources.ExpansionGobPath.empty()) {
    places_.push_back({TPlace::Archive, sources.ExpansionGobPath, "", TGame::Expansion});
  }
  for (const TPlace& place : places_) {
    TPlaceStamp stamp;
    stamp.Found = FindFileStamp(place.Location, stamp.Stamp);
    stamps_.push_back(stamp);
  }
}

bool TCastIndexBuilder::Done() const { return done_; }

bool TCastIndexBuilder::SourcesChanged() const {
  for (std::size_t i = 0; i < places_.size(); ++i) {
    const TPlaceStamp& then = stamps_[i];
    TFileStamp now;
    const bool found = FindFileStamp(places_[i].Location, now);
    // A place that is not there, as it was not before, is no change: the
    // expansion's archive that a player does not have stays missing.
    if (found != then.Found || (found && (now.Time != then.Stamp.Time || now.Size != then.Stamp.Size))) return true;
  }
  return false;
}

bool TCastIndexBuilder::Step(std::chrono::steady_clock::duration budget) {
  const auto start = std::chrono::steady_clock::now();
  while (!done_) {
    if (nextPlace_ < places_.size()) {
      ListPlace(places_[nextPlace_++]);
    } else if (nextAnimation_ < animationPaths_.size()) {
      const TListed& animation = animationPaths_[nextAnimation_++];
      ReadAnimation(animation.Path, animation.Game);
    } else if (nextModel_ < modelPaths_.size()) {
      const TListed& model = modelPaths_[nextModel_++];
      ReadModel(model.Path, model.Game);
    } else {
      Finish();
    }
    if (std::chrono::steady_clock::now() - start >= budget) break;
  }
  return done_;
}

TCastIndex TCastIndexBuilder::BuildAll(TCastSources sources) {
  TCastIndexBuilder builder(std::move(sources));
  while (!builder.Step(std::chrono::steady_clock::duration::max())) {
  }
  return std::move(builder.index_);
}

void TCastIndexBuilder::ListPlace(const TPlace& place) {
  if (place.Where == TPlace::LooseFolder) {
    std::vector<std::string> files = ListFolderFiles(place.Location);
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
      const std::string extension = UpperCaseASCII(ResourceFileExt(file));
      if (!place.Extension.empty() && extension != place.Extension) continue;
      if (extension == ".3DO" || extension == ".KEY") {
        Take(file, place.Location + file, place.Game, extension == ".3DO");
      }
    }
    return;
  }

  // An expansion's folder taken away since it was stored is passed over in
  // silence: the game's cast is the whole cast, as for a player without it.
  if (place.Game == TGame::Expansion && !FileExists(place.Location)) return;
  const TContainerFile* archive = nullptr;
  try {
    archive = &OpenKeptContainer(place.Location);  // kept, as the lookup keeps the archives it searches
  } catch (const std::exception& e) {
    Skip(place.Location, e.what());
    return;
  }
  // A member whose data does not lie wholly inside the archive reads as a
  // file cut short, or as nothing, without any error:
  // the directory says it is damaged before a reader could.
  TFileStamp stamp;
  const bool sized = FindFileStamp(place.Location, stamp);
  for (const auto& member : archive->Files) {
    const std::string& name = member.Name;
    const std::string extension = UpperCaseASCII(ResourceFileExt(name));
    const bool model = extension == ".3DO" && InFolder(name, kModelFolder);
    const bool animation = extension == ".KEY" && InFolder(name, kAnimationFolder);
    if (!model && !animation) continue;
    const TFileInfo& info = *member.Value;
    const bool outside = sized && (info.Offset < 0 || info.Size < 0 ||
                                   std::int64_t{info.Offset} + info.Size > std::int64_t{stamp.Size});
    const std::size_t folder = std::string_view(model ? kModelFolder : kAnimationFolder).size();
    Take(name.substr(folder), place.Location + ">" + name, place.Game, model,
         outside ? "its data lies outside the archive: the archive is cut short or its directory damaged" : nullptr);
  }
}

void TCastIndexBuilder::Take(const std::string& name, const std::string& path, TGame game, bool model,
                             const char* damage) {
  if (!StaysUnderItsFolder(name)) {
    Skip(path, "the resource lookup refuses its name: it is absolute or climbs out of its folder");
    return;
  }
  // A name met again was found in an earlier place (or earlier in the same
  // archive): the lookup never reaches this one. A damaged member still hides
  // the later ones of its name, as it does from the lookup.
  if (!taken_.insert(CaseInsensitiveKey(name)).second) return;
  if (damage != nullptr) {
    Skip(path, damage);
    return;
  }
  (model ? modelPaths_ : animationPaths_).push_back({path, game});
}

void TCastIndexBuilder::ReadAnimation(const std::string& path, TGame game) {
  TFirstMessage message;
  TKEYHeader header;
  try {
    header = TKEYHeader::Read(path, kByFullPath);
  } catch (const std::exception& e) {
    Skip(path, e.what());
    return;
  }
  if (message.Seen) {
    Skip(path, message.Text);
    return;
  }
  if (header.TrackNames.empty()) {
    Skip(path, "no tracks were read: it animates nothing");
    return;
  }
  read_.push_back({path, game, header.NFrames, header.Fps, names_.Numbers(header.TrackNames), false});
}

void TCastIndexBuilder::ReadModel(const std::string& path, TGame game) {
  TFirstMessage message;
  std::unique_ptr<T3DO> model;
  try {
    model = T3DO::CreateFromFile(path, 0, kByFullPath);
  } catch (const std::exception& e) {
    Skip(path, e.what());
    return;
  }
  if (message.Seen) {
    Skip(path, message.Text);
    return;
  }

  if (model->Meshes.Count() == 0 && model->Nodes.Count() == 0) {
    Skip(path, "no meshes and no nodes were read: it shows nothing");
    return;
  }

  std::vector<std::string> nodeNames;
  nodeNames.reserve(static_cast<std::size_t>(model->Nodes.Count()));
  for (std::int32_t i = 0; i < model->Nodes.Count(); ++i) nodeNames.push_back(model->Nodes.GetItem(i)->Name);
  TCastModel cast{path, game, model->Nodes.Count(), {}};
  model.reset();

  TFitModel fitModel(names_.Numbers(nodeNames));
  for (TAnimation& animation : read_) {
    const TAnimationFit fit = fitModel.Fit(animation.TrackNumbers);
    if (!fit.Fits()) continue;
    animation.Fitted = true;
    cast.Animations.push_back({animation.Path, animation.Game, fit, animation.Frames, animation.Fps});
  }
  std::sort(cast.Animations.begin(), cast.Animations.end(), [](const TCastAnimation& a, const TCastAnimation& b) {
    if (a.Fit.Score() != b.Fit.Score()) return a.Fit.Score() > b.Fit.Score();
    return NameBefore(a.Path, b.Path);
  });
  (cast.Animations.empty() ? index_.Others : index_.Characters).push_back(std::move(cast));
}

void TCastIndexBuilder::Finish() {
  const auto byName = [](const TCastModel& a, const TCastModel& b) { return NameBefore(a.Path, b.Path); };
  std::sort(index_.Characters.begin(), index_.Characters.end(), byName);
  std::sort(index_.Others.begin(), index_.Others.end(), byName);
  for (const TAnimation& animation : read_) {
    if (!animation.Fitted) index_.UnfittedAnimations.push_back(animation.Path);
  }
  std::sort(index_.UnfittedAnimations.begin(), index_.UnfittedAnimations.end(), NameBefore);
  read_.clear();
  read_.shrink_to_fit();
  done_ = true;
}

void TCastIndexBuilder::Skip(const std::string& path, const std::string& reason) {
  index_.Skipped.push_back({path, reason});
}
