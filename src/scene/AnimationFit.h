#pragma once
// Whether an animation was made for a model, judged from names alone: the
// nodes its tracks drive against the nodes of the model's hierarchy.
//
// Tracks meet nodes as playback meets them (TKEYFile::ApplyFrame): names
// compared ignoring ASCII case, each track taking the first node of its name
// that no earlier track took. So a model with two nodes of one name takes two
// tracks of that name, and a second track for a name the model has once
// drives nothing.
//
// Placeholder nodes count for nothing, neither as tracks nor as nodes: names
// that begin with "$$" ("$$$DUMMY", "$$DUMMY", "$$dummy": the game's tools
// put one at the root of nearly every model, so every animation "drives" it
// on every model), and empty names (a hierarchy or track line cut short).
//
// The threshold: an animation fits when at least half of its tracks land on
// the model AND it drives at least half of the model's nodes. Both halves are
// needed. An animation made for a skeleton finds nearly all its tracks and
// moves nearly all the nodes (the real sets: 34 of 37, 16 of 17); one made
// for another character shares a weapon mount or a dummy at most (1 of 19).
// The track half keeps a body animation off a small model that shares a few
// of its names (an arm-and-gun model with three of a figure's 17 nodes); the
// node half keeps a partial animation of three arm nodes off the whole figure
// those nodes also belong to.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// True for a name that counts for nothing in a fit.
bool IsPlaceholderNodeName(std::string_view name);

struct TAnimationFit {
  std::int32_t Tracks = 0;       // the animation's tracks that count
  std::int32_t Nodes = 0;        // the model's nodes that count
  std::int32_t TracksFound = 0;  // tracks that drive a node of the model; each drives its own node

  // Tracks found / tracks; 0 without tracks.
  double TrackRatio() const;
  // Nodes driven / nodes; 0 without nodes.
  double NodeRatio() const;
  // The two ratios' product: how much of the pairing matches, for ordering.
  double Score() const;
  bool Fits() const;
};

// The least of each ratio for a fit.
inline constexpr double kFitThreshold = 0.5;

// The fit of an animation with these track names to a model with these node
// names.
TAnimationFit FitAnimation(const std::vector<std::string>& modelNodeNames,
                           const std::vector<std::string>& trackNames);

// Node names as small numbers, for fitting many animations to many models:
// names equal ignoring ASCII case get one number; names that count for
// nothing get none (they are left out of the list).
class TNodeNameNumbers {
 public:
  std::vector<std::int32_t> Numbers(const std::vector<std::string>& names);

 private:
  std::unordered_map<std::string, std::int32_t> numbers_;
  std::string key_;
};

// A model made ready to be fitted with animation after animation.
class TFitModel {
 public:
  explicit TFitModel(const std::vector<std::int32_t>& nodeNumbers);

  std::int32_t Nodes() const { return nodes_; }
  TAnimationFit Fit(const std::vector<std::int32_t>& trackNumbers);

 private:
  std::int32_t nodes_ = 0;
  std::vector<std::int32_t> countOf_;    // per name number: the model's nodes of that name
  std::vector<std::int32_t> takenOf_;    // per name number: taken by the tracks so far (scratch)
  std::vector<std::int32_t> touched_;    // the numbers whose takenOf_ is to be cleared
};
