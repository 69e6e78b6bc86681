#pragma once
// The model and the animation on the screen, and the paths they were loaded
// from. A pair is loaded whole before it replaces the one shown: the model
// read and posed, the animation read and tried on every frame it may play,
// and the model's textures in the renderer; when any of that fails the
// screen keeps what it had, its own textures given back.
//
// A model's loose materials are looked up under its own folder (its model
// root) before the game's archives, and an expansion character's in the
// expansion's archive first (ModelResourcePaths): the pair keeps the lookup
// of the model on the screen and hands the lookup the new model's while its
// textures load, so that a load that fails leaves nothing to put back.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "anim/KeyAnimation.h"
#include "core/Settings.h"
#include "model/Model3do.h"
#include "render/Renderer.h"
#include "scene/SceneClock.h"

// What stopped a pair from coming on the screen.
enum class TPairFailure { None, Model, Animation };

// The last frame an animation plays: in 64 bits, since a damaged header may
// claim the lowest 32-bit count, whose predecessor does not exist; such an
// animation has no frame past 0.
std::int32_t LastFrameOf(const TKEYFile& animation);

class TShownPair {
 public:
  // `archives`: where resources are looked for besides the model root.
  explicit TShownPair(TResourcePaths archives) : archives_(archives), paths_(std::move(archives)) {}

  // Replaces the model (none, should its reading fail), fits the renderer's
  // views and textures to it and the camera's distance. Raises what failed.
  void LoadModel(const std::string& path, TOGLRenderer& renderer);
  // Replaces the animation (none, should its reading fail). Raises what failed.
  void LoadAnimation(const std::string& path);
  // Loads the pair, poses the model on the animation's frames 0 to
  // min(last frame, framesToTry), and puts it on the screen with its
  // textures; on failure the screen keeps what it had.
  TPairFailure Replace(const std::string& modelPath, const std::string& animationPath, std::int32_t framesToTry,
                       TOGLRenderer& renderer);
  // Nothing on the screen: an empty frame.
  void Clear();
  // The palette the model's 8-bit materials are coloured through, from the
  // next load on (the built-in one unless set).
  void SetPalette(const TPalette& palette) { palette_ = palette; }
  // The paths of what is on the screen, or is about to be: set before a
  // load that may fail.
  void SetPaths(const std::string& modelPath, const std::string& animationPath);

  // Poses the model for the clock's frame; with smooth motion, between it
  // and the frame after it, as far as the clock lies past it. Nothing
  // without both a model and an animation. `depth`: what the renderer needs
  // of the pose (the nodes' placements, or every vertex as well).
  void Pose(const TSceneClock& clock, TPoseDepth depth = TPoseDepth::Vertices);

  T3DO* Model() const { return model_.get(); }
  TKEYFile* Animation() const { return animation_.get(); }
  const std::string& ModelPath() const { return modelPath_; }
  const std::string& AnimationPath() const { return animationPath_; }
  // The last frame of the animation on the screen (one is).
  std::int32_t LastFrame() const { return LastFrameOf(*animation_); }
  // The camera's distance from the model, in tenths of a unit.
  double DistanceTenths() const { return distanceTenths_; }
  // The loose folder the lookup searches for the model's resources, as
  // last set.
  const std::string& ModelRoot() const { return paths_.ModelRootDir; }
  // Where the resources of the model on the screen are looked for: its root,
  // then the archives.
  const TResourcePaths& ResourcePaths() const { return paths_; }

 private:
  TResourcePaths archives_;
  TResourcePaths paths_;
  TPalette palette_ = DefaultPalette;
  std::unique_ptr<T3DO> model_;
  std::unique_ptr<TKEYFile> animation_;
  std::string modelPath_;
  std::string animationPath_;
  double distanceTenths_ = 0;
};
