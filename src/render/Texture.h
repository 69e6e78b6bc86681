#pragma once
// OpenGL textures made from MAT materials.

#include <cstdint>
#include <memory>
#include <string>

#include "core/Settings.h"
#include "render/GLLoader.h"
#include "render/Palette.h"

// The largest image made into a texture: a material claiming more pixels
// (the game's are at most a few hundred a side) is taken as unreadable
// rather than allowed to ask for gigabytes.
inline constexpr std::int64_t kMaxTexturePixels = 4096 * 4096;

class TMAT;

// The first image of a material as a texture gets it: rows in the order the
// material stores them, three bytes a pixel without padding: each palette
// index through the material's own palette when it stores one, else through
// `palette`; colours of another format decoded (MatColourFormat.h), their
// alpha dropped. Raises when the material does not hold the whole image
// (TMAT::HoldsWholeImage) or the whole palette it stores, or the image has
// more than kMaxTexturePixels pixels (`name` says which material in the
// message).
std::unique_ptr<std::uint8_t[]> ConvertMaterialImage(TMAT& mat, const TPalette& palette, const std::string& name);
// The same with a fourth byte a pixel: for palette indices 0 where the index
// is 0, 255 elsewhere, for the surfaces that let what is behind them show
// through index 0; for colours their own alpha (0 where an ARGB1555 pixel's
// top bit is clear, 255 where the format has none).
std::unique_ptr<std::uint8_t[]> ConvertMaterialImageClearZero(TMAT& mat, const TPalette& palette,
                                                              const std::string& name);

// One material, found with LocateResource in `paths` and coloured through
// `palette`, as one OpenGL texture. Construction never fails: a material
// that is missing, is no MAT file or cannot be read gives an object without
// a texture (TextureName 0). Needs the renderer's OpenGL context current,
// with its fixed state (rows unpacked without padding).
class TOGLTexture {
 public:
  // `clearZero`: palette index 0 is clear (an RGBA texture), not a colour.
  // A material of colours with an alpha of their own (ARGB1555, a 32-bit
  // alpha) is an RGBA texture either way; one without is opaque.
  TOGLTexture(const std::string& materialName, const TPalette& palette, const TResourcePaths& paths,
              bool clearZero = false);
  TOGLTexture(const TOGLTexture&) = delete;
  TOGLTexture& operator=(const TOGLTexture&) = delete;
  // Unbinds and deletes the texture (also when it is 0, which OpenGL ignores).
  ~TOGLTexture();

  // Binds the texture for drawing; with no texture, OpenGL's default one.
  void Select() const;

  std::int32_t Width = 0;
  std::int32_t Height = 0;
  GLuint TextureName = 0;
};

// What a face's texel coordinates are multiplied by to become OpenGL's:
// 1 / the texture's width and height; 1 for a texture without a size (a
// material that could not be read), whose faces keep their coordinates as
// untextured faces do.
struct TTexelScale {
  double U = 1.0;
  double V = 1.0;
};

// Binds `texture` for drawing (OpenGL's default texture for none) and gives
// the scale of its coordinates.
TTexelScale BindTexture(const TOGLTexture* texture);
