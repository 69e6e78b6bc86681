#pragma once
// Builds CMP colormap bytes: the 64-byte header, the palette, the 64 light
// levels and, when asked for, the 256 transparency tables.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

struct Colormap {
  std::uint32_t Version = 30;
  // Whether the transparency tables are written (and the header's flags
  // say so, unless Flags below says otherwise).
  bool Transparency = false;
  std::array<float, 3> Tint = {1.0f, 1.0f, 1.0f};
  // The palette's colour i is (i, 255 - i, i / 2) unless given: every
  // entry of the palette told apart from its neighbours.
  std::string Palette;
  // Light level L maps index i to (i * (L + 1)) / 64 unless given: level 63
  // keeps every index, level 0 darkens all towards index 0.
  std::string LightLevels;
  // Table t maps index i to (t + i) mod 256 unless given.
  std::string TransparencyTables;
  // The header's flags word; by default 1 with transparency, 0 without.
  std::int64_t Flags = -1;
};

// The whole file: header, palette, light levels, and the tables when
// Transparency is set.
std::string BuildCmp(const Colormap& colormap = {});

// Where each part starts.
inline constexpr std::size_t kCmpPaletteAt = 0x40;
inline constexpr std::size_t kCmpLightLevelsAt = 0x340;
inline constexpr std::size_t kCmpTransparencyAt = 0x4340;
inline constexpr std::size_t kCmpTransparencyEnd = kCmpTransparencyAt + 256 * 256;
