/*
 * Draws a posed model in two passes over its nodes, opaque faces first and translucent ones
 * second, sending each face to OpenGL corner by corner. For each face the caller's function picks
 * the texture, CornerLight gives every corner its colour, and the optional placement moves the
 * corner into the level. Blending and depth writing change around the second pass only, while
 * culling changes around single faces.
 */
#include "render/LitModel.h"

#include "model/Model3do.h"
#include "render/GLConstants.h"
#include "render/GLLoader.h"
#include "render/PlacedModel.h"

namespace {

// Where a corner samples its material when the face is drawn in one colour:
// the middle of the first texel.
constexpr float kSolidTexel = 0.5f;

constexpr float kTranslucentAlpha = 0.5f;

// Whether any corner of the face has a texture coordinate of its own.
bool HasTextureCoordinates(const T3DOFace& face) {
  // One non-zero U or V is enough. A face whose corners are all at 0, 0 counts as having no
  // coordinates, and so does one with no corners.
  for (std::int32_t k = 0; k < face.TXVertices.Count(); ++k) {
    const TTXVertex& t = *face.TXVertices.GetItem(k);
    if (t.U != 0 || t.V != 0) return true;
  }
  return false;
}

void DrawLitFace(const T3DOMesh& mesh, const T3DOFace& face, const TGameLight& light, bool translucent,
                 const TFaceTexture& texture, const TPlacement* placement) {
  const std::int32_t geometry = FaceGeometryMode(mesh, face);
  if (geometry <= kGeometryNone) return;
  // A textured face without coordinates shows its material's colour, as a
  // solid one does.
  const bool textured = geometry >= kGeometryTextured && HasTextureCoordinates(face);
  // The binding has to come before glBegin, since OpenGL allows no texture change inside it. The
  // scale turns texels into texture coordinates: at a scale of 1/64, texel 32 becomes 0.5.
  const TTexelScale scale = BindTexture(texture(face.Material, translucent));
  const bool doubleSided = (face.FaceType & kDoubleSidedFace) != 0;
  // Culling is switched back on after the face rather than restored, so the caller is expected to
  // have it enabled.
  if (doubleSided) glDisable(GL_CULL_FACE);
  const TVector3 normal = PosedFaceNormal(face);
  glBegin(geometry == kGeometryVertices ? GL_POINTS : geometry == kGeometryWireframe ? GL_LINE_LOOP : GL_POLYGON);
  for (std::int32_t k = 0; k < face.Vertices.Count(); ++k) {
    const TLightColour colour = CornerLight(mesh, face, k, normal, light);
    glColor4f(colour.R, colour.G, colour.B, translucent ? kTranslucentAlpha : 1.0f);
    const TTXVertex& t = *face.TXVertices.GetItem(k);
    if (textured) {
      glTexCoord2f(static_cast<GLfloat>(t.U * scale.U), static_cast<GLfloat>(t.V * scale.V));
    } else {
      glTexCoord2f(static_cast<GLfloat>(kSolidTexel * scale.U), static_cast<GLfloat>(kSolidTexel * scale.V));
    }
    const TVertex& v = *face.Vertices.GetItem(k);
    if (placement) {
      const TLevelVector at = placement->Place(v.TX, v.TY, v.TZ);
      glVertex3f(static_cast<GLfloat>(at.X), static_cast<GLfloat>(at.Y), static_cast<GLfloat>(at.Z));
    } else {
      glVertex3f(static_cast<GLfloat>(v.TX), static_cast<GLfloat>(v.TY), static_cast<GLfloat>(v.TZ));
    }
  }
  glEnd();
  if (doubleSided) glEnable(GL_CULL_FACE);
}

}  // namespace

void DrawLitModelFaces(const T3DO& model, const TGameLight& light, const TFaceTexture& texture,
                       const TPlacement* placement) {
  for (const bool translucent : {false, true}) {
    if (translucent) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      // Translucent faces are still tested against the opaque depth, but write none, so one of
      // them cannot hide another drawn later behind it.
      glDepthMask(GL_FALSE);
    }
    for (std::int32_t n = 0; n < model.Nodes.Count(); ++n) {
      const std::int32_t meshIndex = model.Nodes.GetItem(n)->MeshIndex;
      // A node may have no mesh of its own; an index outside the mesh list draws nothing.
      if (meshIndex < 0 || meshIndex >= model.Meshes.Count()) continue;
      const T3DOMesh& mesh = *model.Meshes.GetItem(meshIndex);
      for (std::int32_t f = 0; f < mesh.Faces.Count(); ++f) {
        const T3DOFace& face = *mesh.Faces.GetItem(f);
        if (((face.FaceType & kTranslucentFace) != 0) == translucent) {
          DrawLitFace(mesh, face, light, translucent, texture, placement);
        }
      }
    }
    if (translucent) {
      glDepthMask(GL_TRUE);
      glDisable(GL_BLEND);
    }
  }
}
