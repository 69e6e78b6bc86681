#pragma once
// A character of the cast standing at a player start of a level, playing its
// animation in a loop at the pace the character scene plays it (a frame
// every 100 ms, or between frames with smooth motion), in the light of the
// start's sector (flat, or in the game's look as the level's things are:
// PlacedModel), turned as the start faces.

#include <cstdint>
#include <memory>
#include <string>

#include "anim/KeyAnimation.h"
#include "core/Settings.h"
#include "level/Level.h"
#include "model/Model3do.h"
#include "render/Palette.h"
#include "render/PlacedModel.h"

class TLevelCharacter {
 public:
  static constexpr double kFramesPerSecond = 10;
  // The frames the loop plays at most, each tried when the character is put
  // on, so that a damaged animation shows at load, not on the screen: a
  // minute of it, whatever frame count a damaged header claims.
  static constexpr std::int32_t kMostFramesTried = 600;

  // Reads the pair and the model's materials through `palette` (an OpenGL
  // context current) and stands it at the level's thing `start`, to be
  // drawn in `look`. Raises when the model cannot be read, or the animation
  // cannot be read or posed.
  TLevelCharacter(const TLevel& level, std::int32_t start, const std::string& modelPath,
                  const std::string& animationPath, const TResourcePaths& paths, const TPalette& palette,
                  TLook look = TLook::Flat);
  TLevelCharacter(const TLevelCharacter&) = delete;
  TLevelCharacter& operator=(const TLevelCharacter&) = delete;

  // The animation moved on by `seconds`.
  void Advance(double seconds);
  // Draws the character, unless `eye` is within its reach: from inside it
  // nothing of it looks right.
  void Draw(const TLevelVector& eye) const;

  const TPlacement& Placement() const { return placement_; }
  std::int32_t Sector() const { return sector_; }
  // How far the character reaches from where it stands.
  double Radius() const { return radius_; }
  // The frame posed (or the one the pose lies after).
  std::int32_t Frame() const { return frame_; }
  float Light() const { return light_; }
  const T3DO& Model() const { return *model_; }

 private:
  void Pose();

  std::unique_ptr<T3DO> model_;
  std::unique_ptr<TKEYFile> animation_;
  std::unique_ptr<TModelTextures> textures_;
  TPlacement placement_;
  std::int32_t sector_;
  float light_;
  TLook look_;
  double radius_ = 0;
  double seconds_ = 0;
  std::int32_t frames_ = 1;  // the frames the loop plays
  std::int32_t frame_ = 0;
};

// The first player start of the level; -1 where it has none.
std::int32_t FirstPlayerStart(const TLevel& level);
