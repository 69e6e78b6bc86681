#include "render/GameLight.h"

#include <algorithm>
#include <cmath>

#include "model/Model3do.h"
#include "model/Rotation.h"

namespace {

float Clamp(double value) { return static_cast<float>(std::clamp(value, 0.0, 1.0)); }

double Dot(const TVector3& a, const TVector3& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }

// The share of the light a surface facing `normal` takes.
double Facing(const TVector3& normal, const TGameLight& light) {
  return light.Strength * std::max(0.0, Dot(normal, light.Direction));
}

// Light `base` (each channel already clamped) with the ambient as its floor
// and `added` on top, clamped again.
TLightColour Lit(double r, double g, double b, const TGameLight& light, double added) {
  const auto channel = [&](double value) { return Clamp(std::max(static_cast<double>(Clamp(value)), light.Ambient) + added); };
  return {channel(r), channel(g), channel(b)};
}

}  // namespace

std::int32_t FaceLightingMode(const T3DOMesh& mesh, const T3DOFace& face) {
  return std::min(mesh.LightingMode, face.LightMode);
}

std::int32_t FaceGeometryMode(const T3DOMesh& mesh, const T3DOFace& face) {
  return std::min(mesh.GeometryMode, face.GeoMode);
}

TLightColour CornerLight(const T3DOMesh& mesh, const T3DOFace& face, std::int32_t k, const TVector3& faceNormal,
                         const TGameLight& light) {
  const TModelLight& extra = face.Extra;
  switch (FaceLightingMode(mesh, face)) {
    case kNotLit:
      return Lit(extra.R, extra.G, extra.B, light, 0);
    case kDiffuse:
      return Lit(extra.R, extra.G, extra.B, light, Facing(faceNormal, light));
    case kGouraud: {
      const std::int32_t vertex = k < static_cast<std::int32_t>(face.Corners.size()) ? face.Corners[static_cast<std::size_t>(k)] : -1;
      TModelLight own;
      TVector3 normal = faceNormal;
      if (vertex >= 0 && static_cast<std::size_t>(vertex) < mesh.VertexLights.size()) {
        own = mesh.VertexLights[static_cast<std::size_t>(vertex)];
        const TModelNormal& n = mesh.VertexNormals[static_cast<std::size_t>(vertex)];
        if (n.X != 0 || n.Y != 0 || n.Z != 0) {
          double x = n.X, y = n.Y, z = n.Z;
          ApplyMatrix(mesh.PoseTurn, x, y, z);
          const double length = std::sqrt(x * x + y * y + z * z);
          normal = {x / length, y / length, z / length};
        }
      }
      return Lit(own.R + extra.R, own.G + extra.G, own.B + extra.B, light, Facing(normal, light));
    }
    default:  // fully lit, and modes the game does not have
      return {};
  }
}

TVector3 PosedFaceNormal(const T3DOFace& face) {
  // Newell's sum: the face's area vector, whatever its corners' count.
  TVector3 n;
  const std::int32_t count = face.Vertices.Count();
  for (std::int32_t k = 0; k < count; ++k) {
    const TVertex& a = *face.Vertices.GetItem(k);
    const TVertex& b = *face.Vertices.GetItem((k + 1) % count);
    n.X += (a.TY - b.TY) * (a.TZ + b.TZ);
    n.Y += (a.TZ - b.TZ) * (a.TX + b.TX);
    n.Z += (a.TX - b.TX) * (a.TY + b.TY);
  }
  const double length = std::sqrt(Dot(n, n));
  if (length <= 0) return {};
  return {n.X / length, n.Y / length, n.Z / length};
}
