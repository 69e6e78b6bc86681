#pragma once
// The level scene: a flight through one of the game's levels (Scene
// "level"), or through each in turn (Scene "levels"), instead of the
// character. The level shown first is the stored one (Level); without one,
// the first the level index lists. A stored level that cannot be read
// gives way to the character scene, as a stored character the archive no
// longer holds gives way to the default one. On the tour, once a level has
// been flown through for LevelSeconds, the next level the index lists
// comes on; one that cannot be read is passed over in silence. The index is
// built a slice a tick, once the first frame is on the screen.
//
// In the settings' Look: flat, or in the game's look, each sector's
// surfaces, things and character coloured through its own colormap and the
// models lit as the game lights them (LevelRenderer, PlacedModel).
//
// With LevelCharacter on, the settings' character stands at the level's
// first player start, playing its animation, and the flight begins at the
// middle of that start's sector looking at it for a few seconds (where the
// middle is far enough from it; otherwise at the start, as without).

#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "core/Settings.h"
#include "level/Level.h"
#include "level/LevelFlight.h"
#include "level/LevelIndex.h"
#include "render/LevelRenderer.h"
#include "scene/LevelCharacter.h"

class TLevelScene {
 public:
  explicit TLevelScene(const TSettings& settings);
  TLevelScene(const TLevelScene&) = delete;
  TLevelScene& operator=(const TLevelScene&) = delete;

  // Loads the first level (an OpenGL context current); false when none can
  // be read, and the character is to be shown instead. Never raises.
  bool Start();
  // The flight moved on by `seconds`; on the tour, the index built a slice
  // and, when it is time, the next level put on.
  void Advance(double seconds);
  // Draws the level from the flight's camera, on the view's projection.
  void Draw() const;
  // A frame has been drawn: the index may be built.
  void FramePainted() { painted_ = true; }

  const std::string& LevelPath() const { return path_; }
  const TLevel* Level() const { return level_.get(); }
  const TLevelFlight* Flight() const { return flight_.get(); }
  const TLevelIndexBuilder* Index() const { return index_.get(); }
  double SecondsShown() const { return shown_; }
  // The character standing in the level; none without LevelCharacter, or
  // where it cannot be read or the level has no player start.
  const TLevelCharacter* Character() const { return character_.get(); }

  // How long the flight looks at the character before it sets out.
  static constexpr double kCharacterHoldSeconds = 3;

 private:
  // Puts the level on (read, its colormaps' palettes, compiled, a new
  // flight); false, with the one on the screen kept, when it cannot be read.
  bool Load(const std::string& path);
  void MoveOn();
  // The settings' character at the level's first player start; none where
  // it cannot stand there.
  std::unique_ptr<TLevelCharacter> StandCharacter(const TLevel& level, const TLevelPalettes& palettes) const;
  // The flight through the level, watching the character first.
  std::unique_ptr<TLevelFlight> NewFlight(const TLevel& level, const TLevelCharacter* character);

  const TSettings settings_;
  std::unique_ptr<TLevel> level_;
  std::unique_ptr<TLevelRenderer> drawing_;
  std::unique_ptr<TLevelFlight> flight_;
  std::unique_ptr<TLevelCharacter> character_;
  std::string path_;
  std::unique_ptr<TLevelIndexBuilder> index_;
  std::mt19937 random_;
  double shown_ = 0;
  bool painted_ = false;
};
