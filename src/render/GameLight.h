#pragma once
// How the game lights a model's faces, for the game's look: each corner's
// light from its vertex's light and its face's extra light, by the lighting
// mode the mesh and the face agree on (the lower of the two), never below
// the ambient light, with one light placed as in a lit room adding to the
// faces turned towards it.

#include <cstdint>

#include "model/Geometry.h"

class T3DOFace;
class T3DOMesh;

// The lighting modes and geometry modes of a model's meshes and faces.
inline constexpr std::int32_t kFullyLit = 0, kNotLit = 1, kDiffuse = 2, kGouraud = 3;
inline constexpr std::int32_t kGeometryNone = 0, kGeometryVertices = 1, kGeometryWireframe = 2, kGeometrySolid = 3,
                              kGeometryTextured = 4;
// The face flags the game's look honours.
inline constexpr std::uint32_t kDoubleSidedFace = 0x1, kTranslucentFace = 0x2;

struct TLightColour {
  float R = 1, G = 1, B = 1;
};

// The light of the scene: the ambient light every face has at least, and a
// light whose direction (towards it, a unit vector in the model's space)
// adds Strength x (N . L) to faces turned to it.
struct TGameLight {
  double Ambient = 0.35;
  double Strength = 0.65;
  TVector3 Direction{0, 0, 1};
};

// The lower of the mesh's and the face's mode: the one the game uses.
std::int32_t FaceLightingMode(const T3DOMesh& mesh, const T3DOFace& face);
std::int32_t FaceGeometryMode(const T3DOMesh& mesh, const T3DOFace& face);

// The light of corner `k` of the face, whose posed normal is `faceNormal`
// (unit; zero when the face has none): fully lit, white; not lit, its extra
// light, never below the ambient; diffuse, the face's extra light and the
// light on the face's normal; Gouraud, the vertex's light plus the face's
// extra light, clamped, never below the ambient, and the light on the
// vertex's posed normal (the face's where the file gives the vertex none).
// Each channel is clamped to 0..1.
TLightColour CornerLight(const T3DOMesh& mesh, const T3DOFace& face, std::int32_t k, const TVector3& faceNormal,
                         const TGameLight& light);

// The unit normal of the face's posed corners (their winding: counter-
// clockwise seen from its front); zero for a face of no area.
TVector3 PosedFaceNormal(const T3DOFace& face);
