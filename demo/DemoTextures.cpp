#include "DemoTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>

#include "render/Palette.h"
#include "writers/CmpWriter.h"
#include "writers/MatWriter.h"

namespace {

// A fixed pseudo-random number in [0, 1) for a texel, so that every build
// packs the same bytes.
double Grain(int x, int y, int seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<double>(h & 0xFFFF) / 65536.0;
}

// A smooth noise over a repeating grid of `cells` cells across `size`
// texels, so that the sky's clouds tile without a seam.
double Smooth(int x, int y, int size, int cells, int seed) {
  const double fx = static_cast<double>(x) * cells / size, fy = static_cast<double>(y) * cells / size;
  const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  const double tx = fx - x0, ty = fy - y0;
  const auto at = [&](int cx, int cy) { return Grain(cx % cells, cy % cells, seed); };
  const auto ease = [](double t) { return t * t * (3 - 2 * t); };
  const double top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * ease(tx);
  const double bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * ease(tx);
  return top + (bottom - top) * ease(ty);
}

using Painter = std::function<int(int x, int y)>;

std::string Picture(int width, int height, const Painter& paint) {
  std::string pixels;
  pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels += static_cast<char>(paint(x, y));
  return BuildTextureMat(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), pixels);
}

// Rust-red bricks of 16 x 8 texels, every other row shifted by half a
// brick, in pale grey mortar; each brick a shade of its own.
int Bricks(int x, int y) {
  const int row = y / 8;
  const int shifted = x + (row % 2) * 8;
  if (y % 8 == 7 || shifted % 16 == 15) return 46;
  const int brick = static_cast<int>(Grain(shifted / 16, row, 1) * 3);
  return 120 + brick + (Grain(x, y, 2) < 0.2 ? 1 : 0);
}

// Bands across the wall: blue cloth between grey metal, with a dark seam.
int Stripes(int x, int y) {
  const int band = y % 32;
  if (band == 0 || band == 15) return 56;
  if (band < 15) return 137 + (Grain(x, y, 3) < 0.15 ? 1 : 0);
  return 42 + (x % 8 == 0 ? 4 : 0) + (Grain(x, y, 4) < 0.1 ? 1 : 0);
}

// Light and dark grey squares of 8 texels, a little worn.
int Checkers(int x, int y) {
  const bool light = ((x / 8) + (y / 8)) % 2 == 0;
  return (light ? 38 : 52) + (Grain(x, y, 5) < 0.25 ? 1 : 0);
}

// Blue-grey tiles of 16 texels in dark grout, for the ceilings.
int Tiles(int x, int y) {
  if (x % 16 == 0 || y % 16 == 0) return 86;
  return 68 + static_cast<int>(Grain(x / 16, y / 16, 6) * 3) + (Grain(x, y, 7) < 0.15 ? 1 : 0);
}

// A blue sky, darker towards its top row, with white clouds.
int Sky(int x, int y) {
  const double cloud = 0.6 * Smooth(x, y, 128, 4, 8) + 0.4 * Smooth(x, y, 128, 8, 9);
  if (cloud > 0.62) return cloud > 0.72 ? 32 : 64;
  // 139 down to 136: the blue ramp's four lightest, dithered between rows.
  const int shade = std::min(3, static_cast<int>(y / 32.0 + Grain(x, y, 10) * 0.8));
  return 139 - shade;
}

}  // namespace

std::vector<DemoMaterial> DemoMaterials() {
  return {{"bricks.mat", Picture(64, 64, Bricks)},
          {"stripes.mat", Picture(64, 64, Stripes)},
          {"checkers.mat", Picture(64, 64, Checkers)},
          {"tiles.mat", Picture(64, 64, Tiles)},
          {"sky.mat", Picture(128, 128, Sky)}};
}

std::string DemoColormap() {
  // Light level L shows colour i at (L + 1) / 64 of its brightness, as the
  // nearest colour of the palette.
  std::string lightLevels;
  lightLevels.reserve(64 * 256);
  for (int level = 0; level < 64; ++level) {
    const double scale = (level + 1) / 64.0;
    for (int i = 0; i < 256; ++i) {
      double want[3];
      for (int c = 0; c < 3; ++c) want[c] = DefaultPalette[static_cast<std::size_t>(i * 3 + c)] * scale;
      int best = 0;
      double bestDistance = 1e300;
      for (int j = 0; j < 256; ++j) {
        double distance = 0;
        for (int c = 0; c < 3; ++c) {
          const double d = DefaultPalette[static_cast<std::size_t>(j * 3 + c)] - want[c];
          distance += d * d;
        }
        if (distance < bestDistance) {
          bestDistance = distance;
          best = j;
        }
      }
      lightLevels += static_cast<char>(best);
    }
  }
  Colormap colormap;
  colormap.Palette = std::string(DefaultPalette.begin(), DefaultPalette.end());
  colormap.LightLevels = std::move(lightLevels);
  return BuildCmp(colormap);
}
