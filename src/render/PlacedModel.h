#pragma once
// A posed model drawn where a thing of a level stands and turned as it
// faces: the level's things (compiled once) and the character standing at a
// player start (drawn every frame) share it. Flat, in a grey light of its
// sector; in the game's look, each corner lit as the game lights a model's
// corners, with the sector's light as the ambient and no lamp of the
// saver's own: in a level the light is the room's.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/PaletteType.h"
#include "core/Settings.h"
#include "level/Level.h"
#include "render/Texture.h"

class T3DO;

// Where a model stands in a level: its origin, and its turn as the game
// builds it from an orientation: yaw about the up axis, then pitch, then
// roll, each in degrees.
struct TPlacement {
  TPlacement(const TLevelVector& position, double pitch, double yaw, double roll);
  explicit TPlacement(const TLevelThing& thing) : TPlacement(thing.Position, thing.Pitch, thing.Yaw, thing.Roll) {}

  // Where the model's point (x, y, z) stands in the level.
  TLevelVector Place(double x, double y, double z) const;

  TLevelVector Position;
  double M[3][3];
};

// The light of a thing standing in the sector: its ambient and its extra
// light, clamped (a surface's floor is the extra light alone).
float ThingLight(const TLevelSector& sector);

// A model's materials as textures through one palette, in the model's
// Materials order; in the game's look also, for the materials its
// translucent faces use, the same with palette index 0 clear.
class TModelTextures {
 public:
  // Needs an OpenGL context current; a material that cannot be read keeps
  // its entry, without a texture.
  TModelTextures(const T3DO& model, const TPalette& palette, const TResourcePaths& paths, TLook look);

  // The texture a face's material is drawn with (TFaceTexture's terms);
  // null for a material the model does not list.
  const TOGLTexture* Of(std::int32_t material, bool clearZero) const;

 private:
  std::vector<std::unique_ptr<TOGLTexture>> opaque_;
  std::vector<std::unique_ptr<TOGLTexture>> clearZero_;  // one a material, null where no translucent face uses it
};

// The model's posed vertices, placed, one polygon a face, each face with its
// material's texture: flat, in a grey light of `light` (0 to 1); in the
// game's look, each corner in the light GameLight gives it with `light` as
// the ambient and no lamp (the modes and face flags honoured as the
// character scene honours them).
void DrawPlacedModel(const T3DO& model, const TModelTextures& textures, const TPlacement& placement, float light,
                     TLook look = TLook::Flat);
