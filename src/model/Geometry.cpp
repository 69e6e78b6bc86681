/*
 * Gives polygons their texture vertices from one reserved block first and from single allocations
 * once it is used up; the destructor tells the two apart by address.
 */
#include "model/Geometry.h"

#include <functional>

std::string FormatIndexMessage(const std::string& message, std::int32_t index) {
  std::string result = message;
  const std::size_t at = result.find("%d");
  // Replaces the first "%d" alone; a message without one comes back unchanged.
  if (at != std::string::npos) result.replace(at, 2, std::to_string(index));
  return result;
}

TPolygon::~TPolygon() {
  const TTXVertex* blockBegin = txBlock_.get();
  const TTXVertex* blockEnd = blockBegin + txBlockSize_;
  for (TTXVertex* t : TXVertices.Items()) {
    // Made alone, not from the block (std::less orders any two pointers).
    if (std::less<const TTXVertex*>()(t, blockBegin) || !std::less<const TTXVertex*>()(t, blockEnd)) delete t;
  }
  TXVertices.Clear();
}

void TPolygon::ReserveCorners(std::int32_t count) {
  // A second call keeps the existing block, since TXVertices may already point into it.
  if (count <= 0 || txBlock_) return;
  Vertices.Reserve(Vertices.Count() + count);
  TXVertices.Reserve(TXVertices.Count() + count);
  txBlock_ = std::make_unique<TTXVertex[]>(static_cast<std::size_t>(count));
  txBlockSize_ = count;
}

std::int32_t TPolygon::AddVertex(TVertex* v) {
  const std::int32_t index = Vertices.Add(v);
  // After ReserveCorners(3), the fourth corner's texture vertex is the first made alone.
  TTXVertex* t = txBlockUsed_ < txBlockSize_ ? &txBlock_[static_cast<std::size_t>(txBlockUsed_++)] : new TTXVertex();
  TXVertices.Add(t);
  return index;
}

void SetVector(TVector3& v, double x, double y, double z) {
  v.X = x;
  v.Y = y;
  v.Z = z;
}
