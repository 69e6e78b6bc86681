#pragma once
// A model's meshes compiled once each into a display list, in the mesh's own
// coordinates, and drawn every frame under their nodes' placements: a
// frame's work is then a matrix a node, not every vertex sent again. Every
// mesh of a model moves rigidly with the node that carries it, so its
// geometry never changes while the model is shown.

#include <cstdint>
#include <functional>
#include <vector>

#include "render/GLTypes.h"
#include "render/Texture.h"

class T3DO;
class T3DOMesh;

// The texture a material is drawn with; null for none (the face is drawn
// with OpenGL's default texture and its coordinates unscaled).
using TMaterialTexture = std::function<const TOGLTexture*(std::int32_t material)>;

// One display list a mesh of one model. Each list holds the mesh's faces, one
// polygon a face, grouped by the texture they are drawn with (one bind a
// texture, in the order the textures first appear among the faces); each
// face's texel coordinates are scaled by its texture's size as it is
// compiled, so the lists are built again whenever the textures change.
// Every call needs the OpenGL context the lists are made in current; the
// owner deletes them (Clear) while it is.
class TMeshLists {
 public:
  TMeshLists() = default;
  TMeshLists(const TMeshLists&) = delete;
  TMeshLists& operator=(const TMeshLists&) = delete;
  ~TMeshLists();

  // Whether the lists are those of this model (the same model, not another
  // made since at its address).
  bool BuiltFor(const T3DO& model) const;
  // Deletes whatever lists there were and takes the names of the model's:
  // one a mesh, compiled the first time Draw draws the mesh (what no node
  // shows is never compiled), with every face of it whatever its modes, as
  // the flat look draws them. When OpenGL gives no list names, Draw sends
  // the same faces itself.
  void Build(const T3DO& model, const TMaterialTexture& texture);
  // Deletes the lists; BuiltFor is false for every model until the next Build.
  void Clear();
  // Draws the model the lists were built for, in its node order as the pose
  // names the meshes: each mesh a node carries, once the pose has placed it,
  // under the pose's placement of it (PoseTurn and PoseOffset), on the
  // current model view. A node naming a mesh the model lacks raises
  // EListError, after the nodes before it are drawn.
  void Draw(const T3DO& model);

 private:
  // The mesh's faces as the lists hold them.
  void SendMesh(const T3DOMesh& mesh) const;

  TMaterialTexture texture_;
  std::uint64_t serial_ = 0;  // the model's; 0 for none
  GLuint first_ = 0;          // the first list's name; 0 when there are none
  GLsizei count_ = 0;
  std::vector<bool> compiled_;  // per mesh: whether its list holds its faces yet
};
