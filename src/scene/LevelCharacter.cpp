#include "scene/LevelCharacter.h"

#include <algorithm>
#include <cmath>

#include "level/LevelView.h"
#include "scene/ShownPair.h"

std::int32_t FirstPlayerStart(const TLevel& level) {
  for (std::size_t t = 0; t < level.Things.size(); ++t) {
    if (IsPlayerStart(level, static_cast<std::int32_t>(t))) return static_cast<std::int32_t>(t);
  }
  return -1;
}

TLevelCharacter::TLevelCharacter(const TLevel& level, std::int32_t start, const std::string& modelPath,
                                 const std::string& animationPath, const TResourcePaths& paths,
                                 const TPalette& palette, TLook look)
    : placement_(level.Things.at(static_cast<std::size_t>(start))),
      sector_(level.Things[static_cast<std::size_t>(start)].Sector),
      light_(ThingLight(level.Sectors.at(static_cast<std::size_t>(sector_)))),
      look_(look) {
  model_ = T3DO::CreateFromFile(modelPath, 0, paths);
  animation_ = std::make_unique<TKEYFile>(animationPath, paths);
  // Every frame the loop plays, posed once now, so that none fails on the
  // screen; frame 0 last, to start from.
  frames_ = std::clamp(LastFrameOf(*animation_), 0, kMostFramesTried - 1) + 1;
  for (std::int32_t frame = frames_ - 1; frame >= 0; --frame) animation_->ApplyFrame(*model_, frame);
  radius_ = model_->GetRadius();
  textures_ = std::make_unique<TModelTextures>(*model_, palette, paths, look);
}

void TLevelCharacter::Advance(double seconds) {
  seconds_ = std::fmod(seconds_ + std::max(0.0, seconds), frames_ / kFramesPerSecond);
  Pose();
}

void TLevelCharacter::Pose() {
  // A hair over the tick's own count, so that ten ticks of 0.1 s land on
  // frame 10 and not a rounding short of it.
  const double at = seconds_ * kFramesPerSecond + 1e-9;
  frame_ = std::min(static_cast<std::int32_t>(at), frames_ - 1);
  animation_->ApplyFrameBetween(*model_, frame_, (frame_ + 1) % frames_, std::clamp(at - frame_, 0.0, 1.0));
}

void TLevelCharacter::Draw(const TLevelVector& eye) const {
  const TLevelVector& at = placement_.Position;
  if (std::hypot(eye.X - at.X, eye.Y - at.Y, eye.Z - at.Z) < radius_) return;
  DrawPlacedModel(*model_, *textures_, placement_, light_, look_);
}
