#include "scene/PinnedPreview.h"

#include "core/Errors.h"

void TPinnedPreview::Pin(const std::string& modelPath, const std::string& animationPath) {
  pinned_ = true;
  modelPath_ = modelPath;
  animationPath_ = animationPath;
  levelPinned_ = false;
  levelPath_.clear();
  levelGameDir_.clear();
}

void TPinnedPreview::PinLevel(const std::string& levelPath, const std::string& gameDir) {
  pinned_ = true;
  levelPinned_ = true;
  levelPath_ = levelPath;
  levelGameDir_ = gameDir;
}

TSettings TPinnedPreview::LevelSettings(const TSettings& settings) const {
  TSettings level = settings;
  level.Scene = TSceneKind::Level;  // that level alone, never the tour's next
  level.Level = levelPath_;
  level.GameDir = levelGameDir_;
  return level;
}

TPinnedPreview::TShown TPinnedPreview::Show(TShownPair& shown, const TShowPair& show) const {
  if (modelPath_.empty()) {
    shown.Clear();
    return TShown::Empty;
  }
  switch (show(modelPath_, animationPath_)) {
    case TPairFailure::Model:
      throw Exception("Couldn't load the model " + modelPath_);
    case TPairFailure::Animation:
      throw Exception("Couldn't load the animation " + animationPath_);
    case TPairFailure::None:
      break;
  }
  return TShown::Pair;
}
