#include "render/PlacedModel.h"

#include <algorithm>
#include <cmath>

#include "model/Model3do.h"
#include "render/GLConstants.h"
#include "render/GLLoader.h"

namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180;

void Multiply(const double a[3][3], const double b[3][3], double out[3][3]) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) out[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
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

float ThingLight(const TLevelSector& sector) {
  return static_cast<float>(std::clamp(sector.AmbientLight + sector.ExtraLight, 0.0f, 1.0f));
}

void DrawPlacedModel(const T3DO& shape, const std::vector<std::unique_ptr<TOGLTexture>>& textures,
                     const TPlacement& placement, float light) {
  glColor3f(light, light, light);
  const auto& m = placement.M;
  const TLevelVector& at = placement.Position;
  for (std::int32_t n = 0; n < shape.Nodes.Count(); ++n) {
    const std::int32_t meshIndex = shape.Nodes.GetItem(n)->MeshIndex;
    if (meshIndex < 0 || meshIndex >= shape.Meshes.Count()) continue;
    const T3DOMesh& mesh = *shape.Meshes.GetItem(meshIndex);
    for (std::int32_t f = 0; f < mesh.Faces.Count(); ++f) {
      const T3DOFace& face = *mesh.Faces.GetItem(f);
      const bool textured = face.Material >= 0 && static_cast<std::size_t>(face.Material) < textures.size();
      const TOGLTexture* texture = textured ? textures[static_cast<std::size_t>(face.Material)].get() : nullptr;
      if (texture) {
        texture->Select();
      } else {
        glBindTexture(GL_TEXTURE_2D, 0);
      }
      const double scaleU = texture && texture->Width > 0 ? 1.0 / texture->Width : 1.0;
      const double scaleV = texture && texture->Height > 0 ? 1.0 / texture->Height : 1.0;
      glBegin(GL_POLYGON);
      for (std::int32_t k = 0; k < face.Vertices.Count(); ++k) {
        const TVertex& v = *face.Vertices.GetItem(k);
        if (k < face.TXVertices.Count()) {
          const TTXVertex& uv = *face.TXVertices.GetItem(k);
          glTexCoord2f(static_cast<GLfloat>(uv.U * scaleU), static_cast<GLfloat>(uv.V * scaleV));
        }
        glVertex3f(static_cast<GLfloat>(at.X + m[0][0] * v.TX + m[0][1] * v.TY + m[0][2] * v.TZ),
                   static_cast<GLfloat>(at.Y + m[1][0] * v.TX + m[1][1] * v.TY + m[1][2] * v.TZ),
                   static_cast<GLfloat>(at.Z + m[2][0] * v.TX + m[2][1] * v.TY + m[2][2] * v.TZ));
      }
      glEnd();
    }
  }
}
