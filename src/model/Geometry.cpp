#include "Geometry.h"

std::string FormatIndexMessage(const std::string& message, std::int32_t index) {
  std::string result = message;
  const std::size_t at = result.find("%d");
  if (at != std::string::npos) result.replace(at, 2, std::to_string(index));
  return result;
}

TPolygon::~TPolygon() {
  for (std::int32_t i = 0; i < TXVertices.Count(); ++i) delete TXVertices.GetItem(i);
  TXVertices.Clear();
}

std::int32_t TPolygon::AddVertex(TVertex* v) {
  const std::int32_t index = Vertices.Add(v);
  TXVertices.Add(new TTXVertex());
  return index;
}

void SetVector(TVector3& v, double x, double y, double z) {
  v.X = x;
  v.Y = y;
  v.Z = z;
}
