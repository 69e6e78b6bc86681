#include "render/Texture.h"

#include "core/Errors.h"
#include "files/ResourceLookup.h"
#include "render/GLConstants.h"
#include "render/MatMaterial.h"

namespace {

// The material's stored pixels, row after row (palette indices, or colours of
// the material's pixel size); raises as ConvertMaterialImage does.
std::unique_ptr<std::uint8_t[]> MaterialPixels(TMAT& mat, const std::string& name) {
  const std::size_t pixels = static_cast<std::size_t>(mat.Info.Width) * mat.Info.Height;
  // Nothing is allocated for pixels the material does not hold: a size in a
  // header of a few bytes would otherwise cost up to 4 bytes a pixel it
  // claims. A cut image is no texture at all rather than its rows that are
  // there: what is missing is as likely the start of the next image as the
  // end of this one, and a texture of another height than the material
  // states would stretch over the faces mapped to it.
  if (!mat.HoldsWholeImage()) throw Exception("The image of " + name + " is cut short");
  if (pixels > static_cast<std::size_t>(kMaxTexturePixels)) {
    throw Exception("The image of " + name + " is too large to be a texture");
  }
  // A palette of its own cut short would colour the image with whatever
  // followed it, or with the palette it was meant to replace.
  if (mat.IsIndexed() && mat.HasOwnPalette() && !mat.HoldsWholePalette()) {
    throw Exception("The palette of " + name + " is cut short");
  }
  // Left uninitialised: every byte is written below, and clearing them first
  // cost as much as the conversion.
  std::unique_ptr<std::uint8_t[]> stored(new std::uint8_t[pixels * mat.Layout().BytesPerPixel]);
  mat.ReadRows(stored.get(), mat.Info.Height);
  return stored;
}

// The palette the material's indices are coloured through: its own, if it
// stores one.
const TPalette& IndexPalette(const TMAT& mat, const TPalette& palette) {
  return mat.HasOwnPalette() ? mat.OwnPalette() : palette;
}

}  // namespace

std::unique_ptr<std::uint8_t[]> ConvertMaterialImage(TMAT& mat, const TPalette& given, const std::string& name) {
  const std::unique_ptr<std::uint8_t[]> stored = MaterialPixels(mat, name);
  const std::size_t pixels = static_cast<std::size_t>(mat.Info.Width) * mat.Info.Height;
  std::unique_ptr<std::uint8_t[]> colours(new std::uint8_t[pixels * 3]);
  if (mat.IsIndexed()) {
    ConvertRowThroughPalette(stored.get(), pixels, IndexPalette(mat, given), colours.get());
  } else {
    DecodeTrueColour(stored.get(), pixels, mat.Layout(), colours.get(), 3);
  }
  return colours;
}

std::unique_ptr<std::uint8_t[]> ConvertMaterialImageClearZero(TMAT& mat, const TPalette& given,
                                                              const std::string& name) {
  const std::unique_ptr<std::uint8_t[]> stored = MaterialPixels(mat, name);
  const std::size_t pixels = static_cast<std::size_t>(mat.Info.Width) * mat.Info.Height;
  std::unique_ptr<std::uint8_t[]> colours(new std::uint8_t[pixels * 4]);
  if (!mat.IsIndexed()) {
    DecodeTrueColour(stored.get(), pixels, mat.Layout(), colours.get(), 4);
    return colours;
  }
  const TPalette& palette = IndexPalette(mat, given);
  for (std::size_t i = 0; i < pixels; ++i) {
    const std::uint8_t index = stored[i];
    std::uint8_t* pixel = colours.get() + i * 4;
    pixel[0] = palette[index * 3u];
    pixel[1] = palette[index * 3u + 1];
    pixel[2] = palette[index * 3u + 2];
    pixel[3] = index == 0 ? 0 : 255;
  }
  return colours;
}

TOGLTexture::TOGLTexture(const std::string& materialName, const TPalette& palette, const TResourcePaths& paths,
                         bool clearZero) {
  std::unique_ptr<std::uint8_t[]> colours;
  bool alpha = clearZero;
  try {
    TMAT mat(LocateResource(paths, materialName));
    // A material cut short of its image has nothing to show: no texture,
    // rather than one of no pixels.
    if (mat.Info.Width == 0 || mat.Info.Height == 0) throw Exception(materialName + " holds no image");
    // Colours with an alpha of their own keep it whether or not index 0 is
    // asked to be clear (which concerns palette indices only).
    alpha = clearZero || mat.Layout().HasAlpha();
    colours = alpha ? ConvertMaterialImageClearZero(mat, palette, materialName)
                    : ConvertMaterialImage(mat, palette, materialName);
    Width = mat.Info.Width;
    Height = mat.Info.Height;
  } catch (const Exception&) {
    return;  // a material without a texture (and without a size), drawn as untextured faces are
  }

  glGenTextures(1, &TextureName);
  glBindTexture(GL_TEXTURE_2D, TextureName);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, alpha ? 4 : 3, Width, Height, 0, alpha ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE,
               colours.get());
  glBindTexture(GL_TEXTURE_2D, 0);
}

TOGLTexture::~TOGLTexture() {
  glBindTexture(GL_TEXTURE_2D, 0);
  glDeleteTextures(1, &TextureName);
}

void TOGLTexture::Select() const { glBindTexture(GL_TEXTURE_2D, TextureName); }

TTexelScale BindTexture(const TOGLTexture* texture) {
  if (!texture) {
    glBindTexture(GL_TEXTURE_2D, 0);
    return {};
  }
  texture->Select();
  if (texture->Width <= 0 || texture->Height <= 0) return {};
  return {1.0 / texture->Width, 1.0 / texture->Height};
}
