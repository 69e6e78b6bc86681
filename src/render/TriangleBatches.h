#pragma once
// Triangles gathered once into an array of our own, in runs that share a
// texture, and drawn from it with glDrawArrays every frame: what a display
// list would hold, without compiling one. Mesa's software drivers keep some
// memory for every list they compile (about 17 bytes a primitive and a byte
// a vertex), even once the list is deleted, so that geometry compiled anew
// for every level of a tour would grow the heap all night; arrays in our own
// memory are freed with their owner.
#include <cstddef>
#include <vector>

#include "render/GLLoader.h"
#include "render/Texture.h"

class TTriangleBatches {
 public:
  // A corner: its place, its texture coordinates, its colour.
  struct TCorner {
    GLfloat X, Y, Z;
    GLfloat U, V;
    GLfloat R, G, B, A;
  };

  // What follows is drawn with `texture` bound (null: none bound).
  void Use(const TOGLTexture* texture);
  // A convex polygon of three corners or more, fanned from its first corner
  // into triangles, as OpenGL draws a polygon.
  void AddPolygon(const std::vector<TCorner>& corners);

  // Draws every run in order, with smooth colours from the corners, and
  // leaves the client arrays off and no colour defined.
  void Draw() const;

  std::size_t Triangles() const { return corners_.size() / 3; }
  std::size_t Runs() const { return runs_.size(); }

 private:
  struct TRun {
    const TOGLTexture* Texture;
    GLint First;
    GLsizei Count;
  };
  std::vector<TCorner> corners_;  // three a triangle
  std::vector<TRun> runs_;
  const TOGLTexture* texture_ = nullptr;
};
