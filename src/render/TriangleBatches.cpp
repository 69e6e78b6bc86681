/*
 * Fans polygons into one triangle array, cut into runs where the texture changes, then draws it
 * run by run; textures are held by plain pointer, so they must outlive the drawing.
 */
#include "render/TriangleBatches.h"

#include "render/GLConstants.h"

void TTriangleBatches::Use(const TOGLTexture* texture) {
  texture_ = texture;
}

void TTriangleBatches::AddPolygon(const std::vector<TCorner>& corners) {
  if (corners.size() < 3) return;
  const auto first = static_cast<GLint>(corners_.size());
  // Only the last run is compared, so a texture that returns after another starts a new run and
  // the order of adding is kept.
  if (runs_.empty() || runs_.back().Texture != texture_) runs_.push_back({texture_, first, 0});
  // Five corners give (0,1,2), (0,2,3), (0,3,4): nine entries, the 3 x (5 - 2) added to Count.
  for (std::size_t k = 1; k + 1 < corners.size(); ++k) {
    corners_.push_back(corners[0]);
    corners_.push_back(corners[k]);
    corners_.push_back(corners[k + 1]);
  }
  runs_.back().Count += static_cast<GLsizei>(3 * (corners.size() - 2));
}

void TTriangleBatches::Draw() const {
  if (corners_.empty()) return;
  constexpr GLsizei stride = sizeof(TCorner);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  // Pointers are taken anew each draw, since adding corners can move the array.
  glVertexPointer(3, GL_FLOAT, stride, &corners_[0].X);
  glTexCoordPointer(2, GL_FLOAT, stride, &corners_[0].U);
  glColorPointer(4, GL_FLOAT, stride, &corners_[0].R);
  for (const TRun& run : runs_) {
    if (run.Texture) {
      run.Texture->Select();
    } else {
      glBindTexture(GL_TEXTURE_2D, 0);
    }
    glDrawArrays(GL_TRIANGLES, run.First, run.Count);
  }
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
}
