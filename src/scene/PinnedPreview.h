#pragma once
// The configuration dialog's preview of what the user selected: this pair
// (container paths) and nothing else, no tour, and no fallback to the
// default pair. Before the window shows, the pair is what the scene loads
// when it does; after, it replaces the pair on the screen once both have
// loaded and posed, or raises and leaves the screen as it was. An empty
// model path shows an empty black frame.
//
// Or this level: a flight through it alone, as the saver would fly through
// it from that game folder, in place of the pair until a pair is pinned
// again.

#include <functional>
#include <string>

#include "core/Settings.h"
#include "scene/ShownPair.h"

class TPinnedPreview {
 public:
  // Puts a pair on the screen, or says what kept it off.
  using TShowPair = std::function<TPairFailure(const std::string& modelPath, const std::string& animationPath)>;
  enum class TShown { Empty, Pair };

  // From now on the scene plays this pair only.
  void Pin(const std::string& modelPath, const std::string& animationPath);
  // From now on the scene flies through this level only (a path as the
  // level index spells it), its resources looked for in `gameDir`'s
  // archives. An empty path shows an empty black frame.
  void PinLevel(const std::string& levelPath, const std::string& gameDir);
  bool Pinned() const { return pinned_; }
  // The pair asked for last.
  const std::string& ModelPath() const { return modelPath_; }
  const std::string& AnimationPath() const { return animationPath_; }
  // The level asked for since the last pair, or empty when the pair plays;
  // the game folder it was asked for with.
  const std::string& LevelPath() const { return levelPath_; }
  const std::string& LevelGameDir() const { return levelGameDir_; }
  bool LevelPinned() const { return levelPinned_; }
  // What the pinned level is flown with: `settings` with Scene one level,
  // the level pinned, and the game folder it was pinned with; the rest
  // (smooth motion, say) as the scene was made.
  TSettings LevelSettings(const TSettings& settings) const;

  // Puts the pinned pair on the screen through `show`, or, for an empty
  // model path, empties `shown`. Raises when the pair does not load.
  TShown Show(TShownPair& shown, const TShowPair& show) const;

 private:
  bool pinned_ = false;
  std::string modelPath_;
  std::string animationPath_;
  bool levelPinned_ = false;
  std::string levelPath_;
  std::string levelGameDir_;
};
