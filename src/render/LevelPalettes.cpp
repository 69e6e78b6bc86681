#include "render/LevelPalettes.h"

#include <algorithm>

#include "level/Colormap.h"
#include "render/Palette.h"

TLevelPalettes::TLevelPalettes(const TPalette& palette) : palettes_{palette} {}

TLevelPalettes::TLevelPalettes(const TLevel& level, const TResourcePaths& paths, TLook look)
    : palettes_{LevelPalette(level.Colormaps, paths).value_or(DefaultPalette)} {
  if (look != TLook::Game) return;
  // Each colormap's palette entry; 0 (the first's) for one that cannot be read.
  std::vector<std::int32_t> ofColormap(level.Colormaps.size(), 0);
  for (std::size_t c = 1; c < level.Colormaps.size(); ++c) {
    const std::optional<TPalette> palette = LevelPalette({level.Colormaps[c]}, paths);
    if (!palette) continue;
    const auto same = std::find(palettes_.begin(), palettes_.end(), *palette);
    ofColormap[c] = static_cast<std::int32_t>(same - palettes_.begin());
    if (same == palettes_.end()) palettes_.push_back(*palette);
  }
  sectors_.reserve(level.Sectors.size());
  for (const TLevelSector& sector : level.Sectors) {
    const bool listed = sector.Colormap >= 0 && static_cast<std::size_t>(sector.Colormap) < ofColormap.size();
    sectors_.push_back(listed ? ofColormap[static_cast<std::size_t>(sector.Colormap)] : 0);
  }
}

std::int32_t TLevelPalettes::OfSector(std::int32_t sector) const {
  if (sector < 0 || static_cast<std::size_t>(sector) >= sectors_.size()) return 0;
  return sectors_[static_cast<std::size_t>(sector)];
}
