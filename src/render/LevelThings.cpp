#include "render/LevelThings.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "core/Ascii.h"
#include "level/LevelView.h"
#include "model/Model3do.h"
#include "render/GLConstants.h"

namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180;

// A thing's turn as the game builds it from its orientation: yaw about the
// up axis, then pitch, then roll, each in degrees.
struct TTurn {
  double M[3][3];

  TTurn(double pitch, double yaw, double roll) {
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
  static void Multiply(const double a[3][3], const double b[3][3], double out[3][3]) {
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) out[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    }
  }
};

}  // namespace

TLevelThings::TLevelThings(const TLevel& level, const TResourcePaths& paths, const TPalette& palette) {
  std::vector<std::pair<std::int32_t, const TModel*>> things;
  for (std::size_t t = 0; t < level.Things.size(); ++t) {
    const std::int32_t index = static_cast<std::int32_t>(t);
    if (IsPlayerStart(level, index)) continue;
    const std::string name = level.ThingModel(index);
    if (name.empty()) continue;
    const std::string key = UpperCaseASCII(name);
    auto found = models_.find(key);
    if (found == models_.end()) {
      TModel model;
      try {
        model.Model = T3DO::CreateFromFile(name, 0, paths);
        model.Model->ComputePose();
        for (const std::string& material : model.Model->Materials) {
          model.Textures.push_back(std::make_unique<TOGLTexture>(material, palette, paths));
        }
      } catch (const std::exception&) {
        model.Model.reset();  // a model that cannot be read: its things are left out
      }
      found = models_.emplace(key, std::move(model)).first;
    }
    if (found->second.Model) things.emplace_back(index, &found->second);
  }
  list_ = glGenLists(1);
  Compile(level, things);
}

TLevelThings::~TLevelThings() {
  if (list_ != 0) glDeleteLists(list_, 1);
}

void TLevelThings::Compile(const TLevel& level, const std::vector<std::pair<std::int32_t, const TModel*>>& things) {
  glNewList(list_, GL_COMPILE);
  for (const auto& [index, model] : things) {
    const TLevelThing& thing = level.Things[static_cast<std::size_t>(index)];
    const TLevelSector& sector = level.Sectors[static_cast<std::size_t>(thing.Sector)];
    const float light = static_cast<float>(std::clamp(sector.AmbientLight + sector.ExtraLight, 0.0f, 1.0f));
    const TTurn turn(thing.Pitch, thing.Yaw, thing.Roll);
    glColor3f(light, light, light);
    const T3DO& shape = *model->Model;
    for (std::int32_t n = 0; n < shape.Nodes.Count(); ++n) {
      const std::int32_t meshIndex = shape.Nodes.GetItem(n)->MeshIndex;
      if (meshIndex < 0 || meshIndex >= shape.Meshes.Count()) continue;
      const T3DOMesh& mesh = *shape.Meshes.GetItem(meshIndex);
      for (std::int32_t f = 0; f < mesh.Faces.Count(); ++f) {
        const T3DOFace& face = *mesh.Faces.GetItem(f);
        const bool textured = face.Material >= 0 && static_cast<std::size_t>(face.Material) < model->Textures.size();
        const TOGLTexture* texture = textured ? model->Textures[static_cast<std::size_t>(face.Material)].get() : nullptr;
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
          const double* m[3] = {turn.M[0], turn.M[1], turn.M[2]};
          glVertex3f(static_cast<GLfloat>(thing.Position.X + m[0][0] * v.TX + m[0][1] * v.TY + m[0][2] * v.TZ),
                     static_cast<GLfloat>(thing.Position.Y + m[1][0] * v.TX + m[1][1] * v.TY + m[1][2] * v.TZ),
                     static_cast<GLfloat>(thing.Position.Z + m[2][0] * v.TX + m[2][1] * v.TY + m[2][2] * v.TZ));
        }
        glEnd();
      }
    }
    ++drawn_;
  }
  glEndList();
}

void TLevelThings::Draw() const { glCallList(list_); }
