#pragma once
// The configuration dialog's preview of what the user selected: this pair
// (container paths) and nothing else, no tour, and no fallback to the
// default pair. Before the window shows, the pair is what the scene loads
// when it does; after, it replaces the pair on the screen once both have
// loaded and posed, or raises and leaves the screen as it was. An empty
// model path shows an empty black frame.

#include <functional>
#include <string>

#include "scene/ShownPair.h"

class TPinnedPreview {
 public:
  // Puts a pair on the screen, or says what kept it off.
  using TShowPair = std::function<TPairFailure(const std::string& modelPath, const std::string& animationPath)>;
  enum class TShown { Empty, Pair };

  // From now on the scene plays this pair only.
  void Pin(const std::string& modelPath, const std::string& animationPath);
  bool Pinned() const { return pinned_; }
  // The pair asked for last.
  const std::string& ModelPath() const { return modelPath_; }
  const std::string& AnimationPath() const { return animationPath_; }

  // Puts the pinned pair on the screen through `show`, or, for an empty
  // model path, empties `shown`. Raises when the pair does not load.
  TShown Show(TShownPair& shown, const TShowPair& show) const;

 private:
  bool pinned_ = false;
  std::string modelPath_;
  std::string animationPath_;
};
