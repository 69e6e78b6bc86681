#pragma once
// The order of the tour of the cast (TourCast): which character the saver
// shows next, and which of its animations it plays.
//
// Characters are drawn at random from those of the cast index not yet shown
// in this round, so that none comes back before every other one has been on
// the screen. The stored character, with which the tour begins, belongs to
// the first round (the index need not even hold it). When the round is
// exhausted a new one begins with every character again, the one on the
// screen excepted from the first draw, so that none follows itself. A
// character with no other to go to plays another of its animations, when it
// has one. The animation is drawn at random from the character's fitting
// ones.
//
// A model or an animation that failed to load is not offered again while
// the data stays as it is: it would fail again, and a tour that tried it
// every round would stall on it every round. Once the game's data changed
// on disk (a folder back, an archive restored or replaced) ForgetFailures
// offers them all again.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <unordered_set>

#include "scene/CastIndex.h"

struct TTourStop {
  std::string ModelPath;
  std::string AnimationPath;
};

// A number from 0 up to below `count` (count > 0).
using TTourChooser = std::function<std::size_t(std::size_t count)>;

class TCastTour {
 public:
  // Draws with a generator seeded from the system's entropy and the clock.
  TCastTour();
  explicit TCastTour(TTourChooser chooser);

  // Tests choose instead of chance.
  void SetChooser(TTourChooser chooser);

  // The stop after the one on the screen (its model and animation paths, as
  // the index names them or as the settings built them), or nothing when the
  // index offers no other: then the screen stays as it is.
  std::optional<TTourStop> Next(const TCastIndex& index, const std::string& currentModel,
                                const std::string& currentAnimation);

  void ModelFailed(const std::string& path);
  void AnimationFailed(const std::string& path);
  void ForgetFailures();

 private:
  // The animations of a character that have not failed, other than `except`.
  std::vector<const TCastAnimation*> Playable(const TCastModel& character, const std::string& except) const;
  bool Offered(const TCastModel& character) const;
  std::size_t Choose(std::size_t count);

  TTourChooser chooser_;
  std::mt19937 generator_;
  bool started_ = false;
  std::unordered_set<std::string> shown_;  // the round's characters, by case-insensitive path
  std::unordered_set<std::string> failedModels_, failedAnimations_;
};
