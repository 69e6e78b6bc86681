#pragma once
// Large 3DO and KEY texts in the layout the game's tools write (comment
// headers, compact numbers, "v, t" corner pairs, normal blocks), for
// measuring the readers on files far larger than any real one.

#include <cstdint>
#include <string>

struct TModelShape {
  std::int32_t Meshes = 400;
  std::int32_t VerticesPerMesh = 500;
  std::int32_t TextureVerticesPerMesh = 300;
  std::int32_t FacesPerMesh = 500;  // triangles and quads in turn
  std::int32_t Materials = 40;
};

struct TKeyShape {
  std::int32_t Tracks = 240;
  std::int32_t EntriesPerTrack = 300;
  std::int32_t Markers = 4;
};

struct TGeneratedText {
  std::string Text;
  std::int64_t Vertices = 0;  // a model's
  std::int64_t Faces = 0;     // a model's
  std::int64_t Nodes = 0;     // a model's nodes, or an animation's tracks
  std::int64_t Entries = 0;   // an animation's
  // How many numbers the reader converts: the counts it reads and every
  // field it stores (not the line numbers, normals or radii it reads past).
  std::int64_t Numbers = 0;
};

// One geoset; one node per mesh, in a binary tree (node i's parent is
// (i - 1) / 2), so that loading also poses through a realistic depth.
TGeneratedText GenerateModelText(const TModelShape& shape);
TGeneratedText GenerateKeyText(const TKeyShape& shape);
