#include "render/PlacedModel.h"

#include <algorithm>
#include <cmath>

#include "model/Model3do.h"
#include "render/GLConstants.h"
#include "render/GLLoader.h"
#include "render/GameLight.h"
#include "render/LitModel.h"

namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180;

void Multiply(const double a[3][3], const double b[3][3], double out[3][3]) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) out[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
  }
}

// Whether a face of the model is translucent with the material.
bool TranslucentUse(const T3DO& model, std::int32_t material) {
  for (std::int32_t m = 0; m < model.Meshes.Count(); ++m) {
    const T3DOMesh& mesh = *model.Meshes.GetItem(m);
    for (std::int32_t f = 0; f < mesh.Faces.Count(); ++f) {
      const T3DOFace& face = *mesh.Faces.GetItem(f);
      if (face.Material == material && (face.FaceType & kTranslucentFace) != 0) return true;
    }
  }
  return false;
}

void DrawFlat(const T3DO& shape, const TModelTextures& textures, const TPlacement& placement, float light) {
  glColor3f(light, light, light);
  for (std::int32_t n = 0; n < shape.Nodes.Count(); ++n) {
    const std::int32_t meshIndex = shape.Nodes.GetItem(n)->MeshIndex;
    if (meshIndex < 0 || meshIndex >= shape.Meshes.Count()) continue;
    const T3DOMesh& mesh = *shape.Meshes.GetItem(meshIndex);
    for (std::int32_t f = 0; f < mesh.Faces.Count(); ++f) {
      const T3DOFace& face = *mesh.Faces.GetItem(f);
      const TTexelScale scale = BindTexture(textures.Of(face.Material, false));
      glBegin(GL_POLYGON);
      for (std::int32_t k = 0; k < face.Vertices.Count(); ++k) {
        const TVertex& v = *face.Vertices.GetItem(k);
        if (k < face.TXVertices.Count()) {
          const TTXVertex& uv = *face.TXVertices.GetItem(k);
          glTexCoord2f(static_cast<GLfloat>(uv.U * scale.U), static_cast<GLfloat>(uv.V * scale.V));
        }
        const TLevelVector at = placement.Place(v.TX, v.TY, v.TZ);
        glVertex3f(static_cast<GLfloat>(at.X), static_cast<GLfloat>(at.Y), static_cast<GLfloat>(at.Z));
      }
      glEnd();
    }
  }
}

}  // namespace

TPlacement::TPlacement(const TLevelVector& position, double pitch, double yaw, double roll) : Position(position) {
  const double p = pitch * kRadiansPerDegree, y = yaw * kRadiansPerDegree, r = roll * kRadiansPerDegree;
  const double cp = std::cos(p), sp = std::sin(p), cy = std::cos(y), sy = std::sin(y), cr = std::cos(r), sr = std::sin(r);
  // Rz(yaw) * Rx(pitch) * Ry(roll)
  const double z[3][3] = {{cy, -sy, 0}, {sy, cy, 0}, {0, 0, 1}};
  const double x[3][3] = {{1, 0, 0}, {0, cp, -sp}, {0, sp, cp}};
  const double yr[3][3] = {{cr, 0, sr}, {0, 1, 0}, {-sr, 0, cr}};
  double zx[3][3];
  Multiply(z, x, zx);
  Multiply(zx, yr, M);
}

TLevelVector TPlacement::Place(double x, double y, double z) const {
  return {Position.X + M[0][0] * x + M[0][1] * y + M[0][2] * z, Position.Y + M[1][0] * x + M[1][1] * y + M[1][2] * z,
          Position.Z + M[2][0] * x + M[2][1] * y + M[2][2] * z};
}

float ThingLight(const TLevelSector& sector) {
  return static_cast<float>(std::clamp(sector.AmbientLight + sector.ExtraLight, 0.0f, 1.0f));
}

TModelTextures::TModelTextures(const T3DO& model, const TPalette& palette, const TResourcePaths& paths, TLook look) {
  for (const std::string& material : model.Materials) {
    opaque_.push_back(std::make_unique<TOGLTexture>(material, palette, paths));
  }
  if (look != TLook::Game) return;
  for (std::size_t m = 0; m < model.Materials.size(); ++m) {
    clearZero_.push_back(TranslucentUse(model, static_cast<std::int32_t>(m))
                             ? std::make_unique<TOGLTexture>(model.Materials[m], palette, paths, true)
                             : nullptr);
  }
}

const TOGLTexture* TModelTextures::Of(std::int32_t material, bool clearZero) const {
  if (material < 0) return nullptr;
  const auto at = static_cast<std::size_t>(material);
  if (clearZero && at < clearZero_.size() && clearZero_[at]) return clearZero_[at].get();
  return at < opaque_.size() ? opaque_[at].get() : nullptr;
}

void DrawPlacedModel(const T3DO& model, const TModelTextures& textures, const TPlacement& placement, float light,
                     TLook look) {
  if (look != TLook::Game) {
    DrawFlat(model, textures, placement, light);
    return;
  }
  TGameLight room;
  room.Ambient = light;
  room.Strength = 0;
  DrawLitModelFaces(
      model, room, [&textures](std::int32_t material, bool clearZero) { return textures.Of(material, clearZero); },
      &placement);
}
