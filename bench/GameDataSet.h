#pragma once
// A game folder the size of the real one, written from nothing, for timing
// the saver end to end: Resource/Res2.gob, a GOB 2.0 archive of about
// 10,000 members and 40 MB, that holds at the default member paths a
// character of about 1,500 vertices in 30 nodes with 60 materials (textures
// from 32 x 32 to 256 x 256) and its animation, a cast of small characters
// with an animation each for the tour, and materials of every size to fill
// the rest. Scale multiplies the character's vertices (20: about 30,000).

#include <cstdint>
#include <string>

struct TGameDataSetShape {
  std::int32_t Scale = 1;
  std::int32_t Members = 10000;
  std::int64_t Bytes = 40 * 1000 * 1000;  // the archive's size, near enough
  std::int32_t CastModels = 100;
};

struct TGameDataSetSummary {
  std::int32_t Members = 0;
  std::int64_t ArchiveBytes = 0;
  std::int32_t CharacterVertices = 0;
  std::int32_t CharacterFaces = 0;
  std::int32_t CharacterNodes = 0;
  std::int32_t CharacterMaterials = 0;
};

// Writes `folder`/Resource/Res2.gob (folders made as needed); raises
// std::runtime_error when it cannot be written.
TGameDataSetSummary WriteGameDataSet(const std::string& folder, const TGameDataSetShape& shape);
