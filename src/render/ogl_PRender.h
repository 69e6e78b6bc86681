#pragma once
// The renderer's side of materials: the palette built into the program and
// OpenGL textures made from MAT materials.

#include <array>
#include <cstdint>
#include <string>

#include "GLunit.h"

// 256 colours, red, green and blue a byte each, in index order.
using TPalette = std::array<std::uint8_t, 768>;

extern const TPalette DefaultPalette;
// The program-wide palette every texture is coloured through; filled from
// DefaultPalette when the rendering unit starts.
extern TPalette Palette;
void OglPRenderStartup();

// Appends the colours of a row of palette indices to `rgb`, three bytes a
// pixel, as a texture is coloured.
void ConvertRowThroughPalette(const std::uint8_t* row, std::size_t width, const TPalette& palette,
                              std::uint8_t* rgb);

// One material as one OpenGL texture. Construction never fails: a material
// that is missing, is no MAT file or cannot be read gives an object without
// a texture (TextureName 0). Needs the renderer's OpenGL context current.
class TOGLTexture {
 public:
  TOGLTexture(const std::string& materialName, const TPalette& palette);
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

// The largest image made into a texture: a material claiming more pixels
// (the game's are at most a few hundred a side) is taken as unreadable
// rather than allowed to ask for gigabytes.
inline constexpr std::int64_t kMaxTexturePixels = 4096 * 4096;
