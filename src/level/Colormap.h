#pragma once
// CMP colormaps: a level's palette, the 64 light levels that say which
// palette index a colour becomes as the light falls, and, when the header
// says so, the tables through which one colour is seen through another. A
// level's 8-bit materials take their colours from its colormap 0 rather
// than from the palette built into the program; in the game's look each
// sector's from the colormap it names (render/LevelPalettes).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/PaletteType.h"
#include "core/Settings.h"
#include "files/Files.h"

class TColormap {
 public:
  static constexpr std::size_t kColours = 256;
  static constexpr std::size_t kLightLevels = 64;
  static constexpr std::size_t kFullLight = kLightLevels - 1;
  static constexpr std::size_t kTransparencyTables = 256;
  // The header's flag bit that says the transparency tables follow the
  // light levels.
  static constexpr std::uint32_t kTransparencyFlag = 1;

  // Takes over `file` (standing at its start) and reads it whole; the file
  // is closed when the constructor returns. Raises, naming the file, when
  // it is not a colormap ("NAME is not a CMP file") or when it ends before
  // its palette, its light levels or the transparency tables its header
  // announces ("The light levels of NAME are cut short", ...): the game
  // cannot use a colormap that lacks any of them. Bytes after the last
  // part are not the colormap's and are left unread.
  explicit TColormap(TFilePtr file);

  // The file's name as it was opened: a path or ARCHIVE>MEMBER.
  std::string Name;
  // The header: its version, its flags (kTransparencyFlag) and its tint,
  // red, green and blue.
  std::uint32_t Version = 0;
  std::uint32_t Flags = 0;
  std::array<float, 3> Tint{};
  TPalette Palette{};

  bool HasTransparency() const { return !transparency_.empty(); }
  // The 256 palette indices of light level `level` (0 .. kFullLight), in
  // the order of the indices they stand for.
  const std::uint8_t* LightLevel(std::size_t level) const;
  // The palette index that `index` becomes at light level `level`.
  std::uint8_t Lit(std::size_t level, std::uint8_t index) const { return LightLevel(level)[index]; }
  // The 256 entries of transparency table `table`; only when
  // HasTransparency().
  const std::uint8_t* TransparencyTable(std::size_t table) const;

 private:
  std::vector<std::uint8_t> lightLevels_;   // kLightLevels x kColours
  std::vector<std::uint8_t> transparency_;  // kTransparencyTables x kColours, or none
};

// Opens a colormap the way the model and animation readers open their
// files: a path or a container path as it is, a bare name (dflt.cmp) where
// the game keeps its colormaps (misc\cmp\, loose under the model root, then
// in the game's archive).
TColormap ReadColormap(const TResourcePaths& paths, const std::string& name);

// The game's own colormap: the colours of what is drawn outside a level.
inline constexpr const char* kGameColormap = "dflt.cmp";

// The palette a level's 8-bit materials are coloured through: the palette of
// its first colormap (`colormaps` as the level lists them), found in
// `paths`; nothing when the level lists none or it cannot be read.
std::optional<TPalette> LevelPalette(const std::vector<std::string>& colormaps, const TResourcePaths& paths);
