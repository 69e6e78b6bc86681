#include "writers/CmpWriter.h"

#include <cstring>

namespace {

void PutInt32(std::string& out, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t FloatBits(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// `given`, or the default part when none is given (an empty string).
template <typename Make>
std::string PartOr(const std::string& given, std::size_t size, Make make) {
  if (!given.empty()) return given;
  std::string part(size, '\0');
  for (std::size_t i = 0; i < size; ++i) part[i] = static_cast<char>(make(i) & 0xFF);
  return part;
}

}  // namespace

std::string BuildCmp(const Colormap& colormap) {
  std::string out(kCmpPaletteAt, '\0');
  out.replace(0, 4, "CMP ");
  PutInt32(out, 4, colormap.Version);
  const std::uint32_t flags =
      colormap.Flags >= 0 ? static_cast<std::uint32_t>(colormap.Flags) : (colormap.Transparency ? 1u : 0u);
  PutInt32(out, 8, flags);
  for (std::size_t i = 0; i < 3; ++i) PutInt32(out, 12 + 4 * i, FloatBits(colormap.Tint[i]));

  out += PartOr(colormap.Palette, 768, [](std::size_t at) {
    const std::size_t colour = at / 3;
    return at % 3 == 0 ? colour : at % 3 == 1 ? 255 - colour : colour / 2;
  });
  out += PartOr(colormap.LightLevels, 64 * 256, [](std::size_t at) { return (at % 256) * (at / 256 + 1) / 64; });
  if (colormap.Transparency) {
    out += PartOr(colormap.TransparencyTables, 256 * 256, [](std::size_t at) { return at / 256 + at % 256; });
  }
  return out;
}
