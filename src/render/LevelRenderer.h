#pragma once
// Draws a level's surfaces with OpenGL from a camera inside it.
//
// What is drawn: every surface with a material (material -1 is the open side
// of an adjoin, which shows the next sector rather than a wall) whose
// geometry mode draws (solid or textured). Texture coordinates are in
// texels, divided by the material's size. Each corner is lit as the game
// lights a level's surfaces: its intensity plus the surface's extra light,
// clamped to 0..1, and never below the sector's extra light; a fully lit
// surface at full light. The light scales the texture's colours (the game
// looks each colour up in its colormap's light levels instead, which also
// darkens towards the colormap's own shadow colours).
//
// Each surface's material is coloured through its sector's palette
// (LevelPalettes): in the flat look the level's first colormap's, in the
// game's look the colormap's its sector names, a texture made for each
// palette a material is seen under. The things take their sector's palette
// too, and in the game's look are lit as the game lights a model's corners.
//
// Translucent surfaces are blended over the others once they are drawn,
// half opaque, with palette index 0 of their materials clear. Sky surfaces
// (horizon and ceiling sky) take their texture from the direction they are
// seen in, not from their corners, so that the sky stays behind everything
// as the camera moves. The things that show a model stand in the level
// (LevelThings). Everything else is gathered once into triangles in arrays
// of our own (TriangleBatches), a run a texture.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "core/Settings.h"
#include "level/Level.h"
#include "level/LevelView.h"
#include "render/GLLoader.h"
#include "render/GameLight.h"
#include "render/LevelPalettes.h"
#include "render/LevelThings.h"
#include "render/Palette.h"
#include "render/Texture.h"
#include "render/TriangleBatches.h"

// The surface flags that make a surface sky (the face flag that makes it
// translucent is a model face's: kTranslucentFace).
inline constexpr std::uint32_t kHorizonSky = 0x200;
inline constexpr std::uint32_t kCeilingSky = 0x400;

class TLevelRenderer {
 public:
  // Loads the level's materials as textures, each through the palettes its
  // surfaces' sectors take, and gathers its surfaces and things, in
  // `look`. Needs an OpenGL context current, with the renderer's view list
  // already built (display list 1 is the view's).
  TLevelRenderer(const TLevel& level, const TResourcePaths& paths, const TLevelPalettes& palettes, TLook look);
  // Flat, every sector through `palette`.
  TLevelRenderer(const TLevel& level, const TResourcePaths& paths, const TPalette& palette)
      : TLevelRenderer(level, paths, TLevelPalettes(palette), TLook::Flat) {}
  TLevelRenderer(const TLevelRenderer&) = delete;
  TLevelRenderer& operator=(const TLevelRenderer&) = delete;
  ~TLevelRenderer();

  // Sets the camera and draws the level, on the projection already set,
  // with what `beside` draws in the level's space among its things (before
  // the translucent surfaces); leaves OpenGL's state as it found it.
  void Draw(const TLevelCamera& camera, const std::function<void()>& beside = {}) const;

  // The materials, and how many of them became textures (through the first
  // colormap's palette).
  std::int32_t Materials() const { return static_cast<std::int32_t>(level_.Materials.size()); }
  std::int32_t Textured() const;
  // The surfaces drawn: gathered ones and sky ones.
  std::int32_t DrawnSurfaces() const { return gathered_ + static_cast<std::int32_t>(sky_.size()); }
  const TLevelThings& Things() const { return *things_; }

 private:
  struct TSkySurface {
    std::int32_t Surface;
    float Light;
    const TOGLTexture* Texture;  // through its sector's palette
  };

  // A material through one of the palettes, opaque or with palette index 0
  // clear (for translucent surfaces).
  using TTextureKey = std::tuple<std::int32_t, std::int32_t, bool>;

  void MakeTextures(const TResourcePaths& paths, const TLevelPalettes& palettes);
  struct TTexCoord {
    GLfloat U = 0, V = 0;
  };
  // The opaque or the translucent surfaces, by material and palette.
  void Gather(TTriangleBatches& batches, bool translucent);
  // A surface's corners, lit, in the order that turns them counter-clockwise
  // seen from its front.
  void Corners(std::int32_t surface, float alpha, TTexCoord& last, std::vector<TTriangleBatches::TCorner>& corners) const;
  void DrawSky(const TLevelCamera& camera) const;
  // The surface's material's texture through its sector's palette; null for
  // none.
  const TOGLTexture* TextureOf(std::int32_t surface, bool clearZero) const;

  const TLevel& level_;
  std::map<TTextureKey, std::unique_ptr<TOGLTexture>> textures_;
  std::vector<std::int32_t> sectorOf_;   // the sector of each surface, -1 for none
  std::vector<std::int32_t> paletteOf_;  // the palette of each surface (of its sector)
  std::vector<TSkySurface> sky_;
  std::unique_ptr<TLevelThings> things_;
  std::int32_t gathered_ = 0;
  TTriangleBatches opaque_, translucent_;
};
