#include "scene/ShownPair.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <utility>

#include "scene/ScenePlacement.h"

std::int32_t LastFrameOf(const TKEYFile& animation) {
  return static_cast<std::int32_t>(
      std::max<std::int64_t>(std::int64_t{animation.NFrames} - 1, std::numeric_limits<std::int32_t>::min()));
}

void TShownPair::LoadModel(const std::string& path, TOGLRenderer& renderer) {
  model_.reset();
  model_ = T3DO::CreateFromFile(path, 0, ResourcePaths());
  model_->FileName = path;
  paths_ = ModelResourcePaths(archives_, path);
  renderer.BuildViewList();
  renderer.LoadTextures(model_->Materials, ResourcePaths(), palette_);
  distanceTenths_ = DistanceTenthsFor(model_->GetRadius());
}

void TShownPair::LoadAnimation(const std::string& path) {
  animation_.reset();
  animation_ = std::make_unique<TKEYFile>(path, ResourcePaths());
}

TPairFailure TShownPair::Replace(const std::string& modelPath, const std::string& animationPath,
                                 std::int32_t framesToTry, TOGLRenderer& renderer) {
  std::unique_ptr<T3DO> model;
  try {
    model = T3DO::CreateFromFile(modelPath, 0, ResourcePaths());
    model->ComputePose();
  } catch (const std::exception&) {
    return TPairFailure::Model;
  }
  std::unique_ptr<TKEYFile> animation;
  try {
    animation = std::make_unique<TKEYFile>(animationPath, ResourcePaths());
    // Every frame the pair can play before it is replaced, posed once now,
    // so that none fails on the screen; frame 0 last, to start from.
    for (std::int32_t frame = std::min(LastFrameOf(*animation), framesToTry); frame >= 0; --frame) {
      animation->ApplyFrame(*model, frame);
    }
    model->ComputePose();
  } catch (const std::exception&) {
    return TPairFailure::Animation;
  }
  TResourcePaths paths = ModelResourcePaths(archives_, modelPath);
  try {
    // The renderer's textures are replaced: the previous character's go.
    renderer.BuildViewList();
    renderer.LoadTextures(model->Materials, paths, palette_);
  } catch (const std::exception&) {
    // Its textures are gone; the character on the screen gets its own back.
    if (model_) {
      try {
        renderer.LoadTextures(model_->Materials, ResourcePaths(), palette_);
      } catch (const std::exception&) {
      }
    }
    return TPairFailure::Model;
  }
  model->FileName = modelPath;
  paths_ = std::move(paths);
  model_ = std::move(model);
  animation_ = std::move(animation);
  distanceTenths_ = DistanceTenthsFor(model_->GetRadius());
  modelPath_ = modelPath;
  animationPath_ = animationPath;
  return TPairFailure::None;
}

void TShownPair::Clear() {
  model_.reset();
  animation_.reset();
  modelPath_.clear();
  animationPath_.clear();
}

void TShownPair::SetPaths(const std::string& modelPath, const std::string& animationPath) {
  modelPath_ = modelPath;
  animationPath_ = animationPath;
}

void TShownPair::Pose(const TSceneClock& clock, TPoseDepth depth) {
  if (!model_ || !animation_) return;
  if (!clock.Smooth()) {
    animation_->ApplyFrame(*model_, clock.CurrentFrame(), depth);
    return;
  }
  animation_->ApplyFrameBetween(*model_, clock.CurrentFrame(), clock.NextFrame(), clock.FrameFraction(), depth);
}
