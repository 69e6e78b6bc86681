#include "render/MeshLists.h"

#include <utility>
#include <vector>

#include "model/Model3do.h"
#include "render/GLConstants.h"
#include "render/GLLoader.h"

TMeshLists::~TMeshLists() { Clear(); }

bool TMeshLists::BuiltFor(const T3DO& model) const { return serial_ != 0 && serial_ == model.Serial(); }

void TMeshLists::Clear() {
  if (first_ != 0) glDeleteLists(first_, count_);
  first_ = 0;
  count_ = 0;
  compiled_.clear();
  serial_ = 0;
  texture_ = nullptr;
}

void TMeshLists::Build(const T3DO& model, const TMaterialTexture& texture) {
  Clear();
  texture_ = texture;
  serial_ = model.Serial();
  const std::int32_t meshes = model.Meshes.Count();
  if (meshes == 0) return;
  first_ = glGenLists(meshes);
  if (first_ == 0) return;  // no names to be had: Draw sends the faces itself
  count_ = meshes;
  compiled_.assign(static_cast<std::size_t>(meshes), false);
}

void TMeshLists::SendMesh(const T3DOMesh& mesh) const {
  // The textures in the order they first appear, each with its faces in
  // their own order: a bind a texture, not a face.
  std::vector<std::pair<const TOGLTexture*, std::vector<const T3DOFace*>>> groups;
  for (const TPolygon* polygon : mesh.Faces.Items()) {
    const auto* face = static_cast<const T3DOFace*>(polygon);
    const TOGLTexture* texture = texture_ ? texture_(face->Material) : nullptr;
    auto group = groups.begin();
    while (group != groups.end() && group->first != texture) ++group;
    if (group == groups.end()) group = groups.insert(groups.end(), {texture, {}});
    group->second.push_back(face);
  }
  for (const auto& [texture, faces] : groups) {
    const TTexelScale scale = BindTexture(texture);
    for (const T3DOFace* face : faces) {
      glBegin(GL_POLYGON);
      const std::vector<TVertex*>& corners = face->Vertices.Items();
      const std::vector<TTXVertex*>& texels = face->TXVertices.Items();
      for (std::size_t k = 0; k < corners.size(); ++k) {
        const TTXVertex& t = *texels[k];
        const TVertex& v = *corners[k];
        glTexCoord2f(static_cast<GLfloat>(t.U * scale.U), static_cast<GLfloat>(t.V * scale.V));
        glVertex3f(static_cast<GLfloat>(v.X), static_cast<GLfloat>(v.Y), static_cast<GLfloat>(v.Z));
      }
      glEnd();
    }
  }
}

void TMeshLists::Draw(const T3DO& model) {
  for (std::int32_t n = 0; n < model.Nodes.Count(); ++n) {
    const std::int32_t meshIndex = model.Nodes.GetItem(n)->MeshIndex;
    if (meshIndex == -1) continue;
    const T3DOMesh& mesh = *model.Meshes.GetItem(meshIndex);
    // A mesh no pose has placed stands, as its vertices do, at the origin:
    // nothing of it shows.
    if (!mesh.Posed) continue;
    const bool listed = first_ != 0 && meshIndex < count_;
    const GLuint list = first_ + static_cast<GLuint>(meshIndex);
    if (listed && !compiled_[static_cast<std::size_t>(meshIndex)]) {
      glNewList(list, GL_COMPILE);
      SendMesh(mesh);
      glEndList();
      compiled_[static_cast<std::size_t>(meshIndex)] = true;
    }
    // OpenGL's matrices are stored column after column.
    const TMatrix3& turn = mesh.PoseTurn;
    const GLdouble placement[16] = {
        turn.M[0][0], turn.M[1][0], turn.M[2][0], 0,
        turn.M[0][1], turn.M[1][1], turn.M[2][1], 0,
        turn.M[0][2], turn.M[1][2], turn.M[2][2], 0,
        mesh.PoseOffset.X, mesh.PoseOffset.Y, mesh.PoseOffset.Z, 1};
    glPushMatrix();
    glMultMatrixd(placement);
    if (listed) {
      glCallList(list);
    } else {
      SendMesh(mesh);
    }
    glPopMatrix();
  }
}
