#include "render/MeshArrays.h"

#include "model/Model3do.h"
#include "render/GLConstants.h"
#include "render/GLLoader.h"

namespace {

constexpr std::size_t kFloatsPerCorner = 5;

// Whether the library offers buffer objects (optional entry points).
bool BuffersOffered() { return glGenBuffers && glBindBuffer && glBufferData && glDeleteBuffers; }

}  // namespace

TMeshArrays::~TMeshArrays() { Clear(); }

bool TMeshArrays::BuiltFor(const T3DO& model) const { return serial_ != 0 && serial_ == model.Serial(); }

void TMeshArrays::Clear() {
  if (buffer_ != 0) glDeleteBuffers(1, &buffer_);
  buffer_ = 0;
  meshes_.clear();
  corners_.clear();
  serial_ = 0;
}

void TMeshArrays::Build(const T3DO& model, const TMaterialTexture& texture) {
  Clear();
  serial_ = model.Serial();
  meshes_.resize(static_cast<std::size_t>(model.Meshes.Count()));
  // Per mesh, each texture's faces in order, then the mesh's batches one
  // after the other in the model's arrays.
  std::vector<std::vector<GLfloat>> batchCorners;
  for (std::int32_t m = 0; m < model.Meshes.Count(); ++m) {
    const T3DOMesh& mesh = *model.Meshes.GetItem(m);
    TMeshBatches& batches = meshes_[static_cast<std::size_t>(m)];
    batchCorners.clear();
    for (const TPolygon* polygon : mesh.Faces.Items()) {
      const auto& face = *static_cast<const T3DOFace*>(polygon);
      const TOGLTexture* faceTexture = texture ? texture(face.Material) : nullptr;
      std::size_t b = 0;
      while (b < batches.size() && batches[b].Texture != faceTexture) ++b;
      if (b == batches.size()) {
        batches.push_back({faceTexture, 0, 0});
        batchCorners.emplace_back();
      }
      std::vector<GLfloat>& out = batchCorners[b];
      const TTexelScale scale = faceTexture && faceTexture->Width > 0 && faceTexture->Height > 0
                                    ? TTexelScale{1.0 / faceTexture->Width, 1.0 / faceTexture->Height}
                                    : TTexelScale{};
      const std::vector<TVertex*>& corners = face.Vertices.Items();
      const std::vector<TTXVertex*>& texels = face.TXVertices.Items();
      const auto corner = [&](std::size_t k) {
        const TTXVertex& t = *texels[k];
        const TVertex& v = *corners[k];
        out.insert(out.end(), {static_cast<GLfloat>(t.U * scale.U), static_cast<GLfloat>(t.V * scale.V),
                               static_cast<GLfloat>(v.X), static_cast<GLfloat>(v.Y), static_cast<GLfloat>(v.Z)});
      };
      for (std::size_t k = 1; k + 1 < corners.size(); ++k) {
        corner(0);
        corner(k);
        corner(k + 1);
      }
    }
    for (std::size_t b = 0; b < batches.size(); ++b) {
      batches[b].First = static_cast<GLint>(corners_.size() / kFloatsPerCorner);
      batches[b].Count = static_cast<GLsizei>(batchCorners[b].size() / kFloatsPerCorner);
      corners_.insert(corners_.end(), batchCorners[b].begin(), batchCorners[b].end());
    }
  }
  if (corners_.empty() || !BuffersOffered()) return;
  glGenBuffers(1, &buffer_);
  if (buffer_ == 0) return;  // none to be had: the arrays stay here
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners_.size() * sizeof(GLfloat)), corners_.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  corners_.clear();
  corners_.shrink_to_fit();
}

void TMeshArrays::Draw(const T3DO& model) const {
  bool arrays = false;  // whether the arrays are set up yet
  for (std::int32_t n = 0; n < model.Nodes.Count(); ++n) {
    const std::int32_t meshIndex = model.Nodes.GetItem(n)->MeshIndex;
    if (meshIndex == -1) continue;
    const T3DOMesh& mesh = *model.Meshes.GetItem(meshIndex);
    // A mesh no pose has placed stands, as its vertices do, at the origin:
    // nothing of it shows.
    if (!mesh.Posed || static_cast<std::size_t>(meshIndex) >= meshes_.size()) continue;
    const TMeshBatches& batches = meshes_[static_cast<std::size_t>(meshIndex)];
    if (batches.empty()) continue;
    if (!arrays) {
      // Sets both pointers and enables both arrays: into the buffer (from
      // its start) or into the program's memory.
      if (buffer_ != 0) glBindBuffer(GL_ARRAY_BUFFER, buffer_);
      glInterleavedArrays(GL_T2F_V3F, 0, buffer_ != 0 ? nullptr : corners_.data());
      arrays = true;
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
    for (const TBatch& batch : batches) {
      if (batch.Count == 0) continue;
      BindTexture(batch.Texture);
      glDrawArrays(GL_TRIANGLES, batch.First, batch.Count);
    }
    glPopMatrix();
  }
  if (arrays) {
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    if (buffer_ != 0) glBindBuffer(GL_ARRAY_BUFFER, 0);
  }
}
