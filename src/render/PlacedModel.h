#pragma once
// A posed model drawn where a thing of a level stands and turned as it
// faces: the level's things (compiled once) and the character standing at a
// player start (drawn every frame) share it.

#include <memory>
#include <vector>

#include "level/Level.h"
#include "render/Texture.h"

class T3DO;

// Where a model stands in a level: its origin, and its turn as the game
// builds it from an orientation: yaw about the up axis, then pitch, then
// roll, each in degrees.
struct TPlacement {
  TPlacement(const TLevelVector& position, double pitch, double yaw, double roll);
  explicit TPlacement(const TLevelThing& thing) : TPlacement(thing.Position, thing.Pitch, thing.Yaw, thing.Roll) {}

  TLevelVector Position;
  double M[3][3];
};

// The light of a thing standing in the sector: its ambient and its extra
// light, clamped (a surface's floor is the extra light alone).
float ThingLight(const TLevelSector& sector);

// The model's posed vertices, placed, one polygon a face, each face with its
// material's texture (`textures` in the model's Materials order; none for a
// material without one), in a grey light of `light` (0 to 1).
void DrawPlacedModel(const T3DO& model, const std::vector<std::unique_ptr<TOGLTexture>>& textures,
                     const TPlacement& placement, float light);
