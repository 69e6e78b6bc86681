#pragma once
// The palettes a level's 8-bit materials are coloured through, sector by
// sector. Flat, every sector takes the level's first colormap's palette; in
// the game's look each takes the palette of the colormap it names, as the
// game colours each sector through its own colormap. A colormap that cannot
// be read, or a sector whose colormap the level does not list, takes the
// first colormap's palette; the built-in palette stands in where the first
// cannot be read either. Each colormap is read once, and colormaps of the
// same palette share one entry: a material becomes one texture a palette,
// not one a sector or a colormap.

#include <cstdint>
#include <vector>

#include "core/PaletteType.h"
#include "core/Settings.h"
#include "level/Level.h"

class TLevelPalettes {
 public:
  // Every sector through `palette`.
  explicit TLevelPalettes(const TPalette& palette);
  // The level's colormaps, found in `paths`, as `look` colours the level.
  TLevelPalettes(const TLevel& level, const TResourcePaths& paths, TLook look);

  // The palettes told apart; palette 0 is the first colormap's (or the
  // built-in one).
  std::int32_t Count() const { return static_cast<std::int32_t>(palettes_.size()); }
  const TPalette& Palette(std::int32_t index) const { return palettes_.at(static_cast<std::size_t>(index)); }
  // Which palette the sector is coloured through: 0 for a sector the level
  // does not have (a surface of no sector).
  std::int32_t OfSector(std::int32_t sector) const;

 private:
  std::vector<TPalette> palettes_;
  std::vector<std::int32_t> sectors_;  // by sector; empty: every sector through palette 0
};
