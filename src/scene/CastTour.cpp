#include "scene/CastTour.h"

#include <chrono>
#include <utility>

#include "platform/FileSystem.h"

namespace {

// Paths are compared as the archive and the file system compare names: the
// settings may spell a member in another case than the archive does.
std::string Key(const std::string& path) { return CaseInsensitiveKey(path); }

std::uint32_t Seed() {
  std::uint32_t seed = static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  try {
    seed ^= std::random_device()();
  } catch (const std::exception&) {
    // No entropy source: the clock alone still gives another tour each run.
  }
  return seed;
}

}  // namespace

TCastTour::TCastTour() : generator_(Seed()) {}

TCastTour::TCastTour(TTourChooser chooser) : chooser_(std::move(chooser)) {}

void TCastTour::SetChooser(TTourChooser chooser) { chooser_ = std::move(chooser); }

std::size_t TCastTour::Choose(std::size_t count) {
  const std::size_t chosen = chooser_ ? chooser_(count) : static_cast<std::size_t>(generator_() % count);
  return chosen < count ? chosen : count - 1;
}

std::vector<const TCastAnimation*> TCastTour::Playable(const TCastModel& character, const std::string& except) const {
  std::vector<const TCastAnimation*> playable;
  const std::string exceptKey = Key(except);
  for (const TCastAnimation& animation : character.Animations) {
    const std::string key = Key(animation.Path);
    if (key != exceptKey && failedAnimations_.count(key) == 0) playable.push_back(&animation);
  }
  return playable;
}

bool TCastTour::Offered(const TCastModel& character) const {
  return failedModels_.count(Key(character.Path)) == 0 && !Playable(character, std::string()).empty();
}

std::optional<TTourStop> TCastTour::Next(const TCastIndex& index, const std::string& currentModel,
                                         const std::string& currentAnimation) {
  const std::string currentKey = Key(currentModel);
  // The stored character, on the screen before the tour began, belongs to
  // the first round.
  if (!started_) shown_.insert(currentKey);
  started_ = true;

  std::vector<const TCastModel*> candidates;
  const auto gather = [&] {
    for (const TCastModel& character : index.Characters) {
      const std::string key = Key(character.Path);
      if (key != currentKey && shown_.count(key) == 0 && Offered(character)) candidates.push_back(&character);
    }
  };
  gather();
  if (candidates.empty()) {
    // Every character has been on the screen: a new round of them all, the
    // one on the screen coming on again later in it, not now.
    shown_.clear();
    gather();
  }
  if (!candidates.empty()) {
    const TCastModel& character = *candidates[Choose(candidates.size())];
    shown_.insert(Key(character.Path));
    const std::vector<const TCastAnimation*> playable = Playable(character, std::string());
    return TTourStop{character.Path, playable[Choose(playable.size())]->Path};
  }

  // No other character: the one on the screen plays another of its
  // animations, if the index knows it and it has one.
  for (const TCastModel& character : index.Characters) {
    if (Key(character.Path) != currentKey || failedModels_.count(currentKey) != 0) continue;
    const std::vector<const TCastAnimation*> playable = Playable(character, currentAnimation);
    if (playable.empty()) break;
    return TTourStop{character.Path, playable[Choose(playable.size())]->Path};
  }
  return std::nullopt;
}

void TCastTour::ModelFailed(const std::string& path) { failedModels_.insert(Key(path)); }

void TCastTour::AnimationFailed(const std::string& path) { failedAnimations_.insert(Key(path)); }

void TCastTour::ForgetFailures() {
  failedModels_.clear();
  failedAnimations_.clear();
}
