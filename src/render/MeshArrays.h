#pragma once
// A model's meshes made once each into vertex arrays, in the mesh's own
// coordinates, and drawn every frame under their nodes' placements: a
// frame's work is then a matrix a node and a draw a texture, not every
// vertex posed and sent again. Every mesh of a model moves rigidly with the
// node that carries it, so its geometry never changes while it is shown.
//
// One buffer object a model where OpenGL offers them (1.5), uploaded once;
// else OpenGL 1.1's client-side arrays, in the program's own memory. Not
// display lists: Mesa keeps part of what compiling a list takes even once
// the list is deleted, which a tour that makes a new character's geometry
// at every stop would pile up over a night. Nor client-side arrays where a
// buffer can be had: Mesa copies them into buffers of its own at every
// draw, a megabyte at a time.

#include <cstdint>
#include <functional>
#include <vector>

#include "render/GLTypes.h"
#include "render/Texture.h"

class T3DO;

// The texture a material is drawn with; null for none (the face is drawn
// with OpenGL's default texture and its coordinates unscaled).
using TMaterialTexture = std::function<const TOGLTexture*(std::int32_t material)>;

// The faces of one model, a mesh at a time, as triangles grouped by the
// texture they are drawn with: a batch a texture, in the order the textures
// first appear among the mesh's faces, each face in its order as a fan from
// its first corner (the triangles OpenGL makes of a polygon). Each corner's
// texel coordinates are scaled by its texture's size when the arrays are
// made, so they are made again whenever the textures change. Building,
// drawing and clearing need the OpenGL context current; the owner clears
// the arrays (deleting the buffer) while it is.
class TMeshArrays {
 public:
  TMeshArrays() = default;
  TMeshArrays(const TMeshArrays&) = delete;
  TMeshArrays& operator=(const TMeshArrays&) = delete;
  ~TMeshArrays();

  // Whether the arrays are those of this model (the same model, not another
  // made since at its address).
  bool BuiltFor(const T3DO& model) const;
  // Makes the model's arrays: every face of every mesh whatever its modes,
  // as the flat look draws them; uploads them into a buffer where OpenGL
  // offers one (and then keeps no copy).
  void Build(const T3DO& model, const TMaterialTexture& texture);
  // Forgets the arrays and deletes their buffer; BuiltFor is false for
  // every model until the next Build.
  void Clear();
  // Draws the model the arrays were made for, in its node order as the
  // pose names the meshes: each mesh a node carries, once the pose has
  // placed it, under the pose's placement of it (PoseTurn and PoseOffset),
  // on the current model view. A node naming a mesh the model lacks raises
  // EListError, after the nodes before it are drawn. Leaves the vertex and
  // texture coordinate arrays disabled and no buffer bound.
  void Draw(const T3DO& model) const;

 private:
  // A texture's triangles of one mesh: `Count` corners from corner `First`.
  struct TBatch {
    const TOGLTexture* Texture = nullptr;
    GLint First = 0;
    GLsizei Count = 0;
  };
  using TMeshBatches = std::vector<TBatch>;

  std::uint64_t serial_ = 0;  // the model's; 0 for none
  std::vector<TMeshBatches> meshes_;
  // Every corner of the model, mesh after mesh and batch after batch: u, v,
  // x, y, z (OpenGL's T2F_V3F). Empty once uploaded into buffer_.
  std::vector<GLfloat> corners_;
  GLuint buffer_ = 0;
};
