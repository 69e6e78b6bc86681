#pragma once
// A posed model's faces drawn in the game's look: each corner in the light
// GameLight gives it by the mesh's and the face's lighting modes, the
// geometry modes honoured (nothing, corners, edges or filled), double-sided
// faces drawn from both sides and translucent faces blended over the rest.
// The character scene draws through it under a lamp that follows the view,
// a level's things and its character in their sector's light.

#include <cstdint>
#include <functional>

#include "render/GameLight.h"
#include "render/Texture.h"

class T3DO;
struct TPlacement;

// The texture a face's material is drawn with: for a translucent face
// (`clearZero`) the one whose palette index 0 is clear where there is one;
// null for none (the face is drawn untextured).
using TFaceTexture = std::function<const TOGLTexture*(std::int32_t material, bool clearZero)>;

// Draws the model's posed faces: the opaque ones, then the translucent ones
// half opaque, blended over what is drawn, without writing depth. Each
// corner is placed by `placement` where one is given (a thing standing in
// a level), where the pose put it otherwise. The shade model is the
// caller's (smooth, for the corners' light to blend across a face); the
// blend is off and depth is written again when it returns.
void DrawLitModelFaces(const T3DO& model, const TGameLight& light, const TFaceTexture& texture,
                       const TPlacement* placement = nullptr);
