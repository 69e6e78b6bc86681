#include "GameText.h"

#include <cstdarg>
#include <cstdio>

namespace {

// A fixed sequence of values in [-1, 1), the same on every run.
class TNumbers {
 public:
  double Next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state_ >> 11) * (2.0 / 9007199254740992.0) - 1.0;
  }

 private:
  std::uint64_t state_ = 0x9E3779B97F4A7C15ULL;
};

void Append(std::string& text, const char* format, ...) {
  char line[512];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (n > 0) text.append(line, static_cast<std::size_t>(n < static_cast<int>(sizeof line) ? n : sizeof line - 1));
}

}  // namespace

TGeneratedText GenerateModelText(const TModelShape& shape) {
  TGeneratedText out;
  std::string& t = out.Text;
  const std::int64_t perMesh = static_cast<std::int64_t>(shape.VerticesPerMesh) * 40 +
                               shape.TextureVerticesPerMesh * 24 + shape.FacesPerMesh * 90;
  t.reserve(static_cast<std::size_t>(perMesh * shape.Meshes + 100000));
  TNumbers random;

  t += "# MODEL big.3do written by morvane_bench\n\n3DO 2.1\n\n###############\nSECTION: HEADER\n3DO 2.1\n\n";
  t += "###############\nSECTION: MODELRESOURCE\n\n# Materials list\n";
  Append(t, "MATERIALS %d\n\n", shape.Materials);
  for (std::int32_t m = 0; m < shape.Materials; ++m) Append(t, "%d:\tmat%03d.mat\n", m, m);
  out.Numbers += 1;

  t += "\n###############\nSECTION: GEOMETRYDEF\n\n# Object radius\nRADIUS 1.250000\n\n";
  t += "# Insertion offset\nINSERT OFFSET 0.000000 0.000000 0.000000\n\n";
  t += "# Number of Geometry Sets\nGEOSETS 1\n\n# Geometry Set definition\nGEOSET 0\n\n";
  Append(t, "# Number of Meshes\nMESHES %d\n\n", shape.Meshes);
  out.Numbers += 3 + 1 + 1 + 1;

  for (std::int32_t mesh = 0; mesh < shape.Meshes; ++mesh) {
    Append(t, "\n# Mesh definition\nMESH %d\n\nNAME mesh%d\n\nRADIUS 0.500000\n\n", mesh, mesh);
    t += "GEOMETRYMODE\t4\nLIGHTINGMODE\t3\nTEXTUREMODE\t3\n\n";

    Append(t, "VERTICES %d\n\n# num:     x:         y:         z:         i:\n", shape.VerticesPerMesh);
    for (std::int32_t v = 0; v < shape.VerticesPerMesh; ++v) {
      Append(t, "%d: %.6f %.6f %.6f 0\n", v, random.Next() * 0.5, random.Next() * 0.5, random.Next() * 0.5);
    }
    Append(t, "\nTEXTURE VERTICES %d\n\n", shape.TextureVerticesPerMesh);
    for (std::int32_t v = 0; v < shape.TextureVerticesPerMesh; ++v) {
      Append(t, "%d: %.2f %.2f\n", v, (random.Next() + 1) * 64, (random.Next() + 1) * -64);
    }
    t += "\nVERTEX NORMALS\n\n";
    for (std::int32_t v = 0; v < shape.VerticesPerMesh; ++v) {
      Append(t, "%d: %.6f %.6f %.6f\n", v, random.Next(), random.Next(), random.Next());
    }
    out.Vertices += shape.VerticesPerMesh;
    out.Numbers += 1 + 3 * static_cast<std::int64_t>(shape.VerticesPerMesh) + 1 +
                   2 * static_cast<std::int64_t>(shape.TextureVerticesPerMesh);

    Append(t, "\nFACES %d\n\n#  num:  material:   type:  geo:  light:   tex:  extralight:  verts:\n",
           shape.FacesPerMesh);
    out.Numbers += 1;
    for (std::int32_t f = 0; f < shape.FacesPerMesh; ++f) {
      const int corners = f % 2 == 0 ? 3 : 4;
      Append(t, "%d: %d 0x0 4 3 3 0 %d", f, f % shape.Materials, corners);
      for (int c = 0; c < corners; ++c) {
        Append(t, " %d, %d", (f + c * 7) % shape.VerticesPerMesh, (f + c * 5) % shape.TextureVerticesPerMesh);
      }
      t += '\n';
      out.Numbers += 7 + 2 * corners;
    }
    out.Faces += shape.FacesPerMesh;
    t += "\nFACE NORMALS\n\n";
    for (std::int32_t f = 0; f < shape.FacesPerMesh; ++f) {
      Append(t, "%d: %.6f %.6f %.6f\n", f, random.Next(), random.Next(), random.Next());
    }
  }

  t += "\n\n###############\nSECTION: HIERARCHYDEF\n\n# Hierarchy node list\n";
  Append(t, "HIERARCHY NODES %d\n\n", shape.Meshes);
  t += "#  num:   flags:   type:    mesh:  parent:  child:  sibling:  numChildren:        x:         y:         z:"
       "     pitch:       yaw:      roll:    pivotx:    pivoty:    pivotz:  hnodename:\n";
  out.Numbers += 1;
  const std::int32_t n = shape.Meshes;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t parent = i == 0 ? -1 : (i - 1) / 2;
    const std::int32_t child = 2 * i + 1 < n ? 2 * i + 1 : -1;
    const std::int32_t sibling = i % 2 == 1 && i + 1 < n ? i + 1 : -1;
    const int children = (2 * i + 1 < n) + (2 * i + 2 < n);
    Append(t,
           "%5d:  0x0000  0x00001 %5d %5d %5d %5d %3d %10.6f %10.6f %10.6f %10.6f %10.6f %10.6f %10.6f %10.6f %10.6f "
           "node%d\n",
           i, i, parent, child, sibling, children, random.Next() * 0.1, random.Next() * 0.1, random.Next() * 0.1,
           random.Next() * 180 + 180, random.Next() * 180 + 180, random.Next() * 180 + 180, random.Next() * 0.01,
           random.Next() * 0.01, random.Next() * 0.01, i);
    out.Numbers += 4 + 9;
  }
  out.Nodes = n;
  return out;
}

TGeneratedText GenerateKeyText(const TKeyShape& shape) {
  TGeneratedText out;
  std::string& t = out.Text;
  t.reserve(static_cast<std::size_t>(shape.Tracks) * static_cast<std::size_t>(shape.EntriesPerTrack) * 200 + 10000);
  TNumbers random;
  const std::int32_t frames = shape.EntriesPerTrack * 4;

  t += "# KEYFRAME big.key written by morvane_bench\n\n###############\nSECTION: HEADER\n\n";
  Append(t, "FLAGS  0x0003\nTYPE   0xFFFF\nFRAMES %d\nFPS    15\nJOINTS %d\n\n", frames, shape.Tracks);
  out.Numbers += 5;

  t += "\n###############\nSECTION: MARKERS\n\n";
  Append(t, "MARKERS %d\n\n", shape.Markers);
  for (std::int32_t m = 0; m < shape.Markers; ++m) Append(t, "%f %d\n", m * 10.0, m % 10);
  out.Numbers += 1 + 2 * static_cast<std::int64_t>(shape.Markers);

  Append(t, "\n\n###############\nSECTION: KEYFRAME NODES\n\nNODES %d\n", shape.Tracks);
  out.Numbers += 1;
  for (std::int32_t track = 0; track < shape.Tracks; ++track) {
    Append(t, "\nNODE %d\nMESH NAME node%d\nENTRIES %d\n\n", track, track, shape.EntriesPerTrack);
    t += "# num:   frame:   flags:           x:           y:           z:           p:           y:           r:\n"
         "#                                 dx:          dy:          dz:          dp:          dy:          dr:\n";
    out.Numbers += 1;
    for (std::int32_t e = 0; e < shape.EntriesPerTrack; ++e) {
      Append(t, "%4d: %8d   0x%04x %12.8f %12.8f %12.8f %12.8f %12.8f %12.8f\n", e, e * 4, e % 4, random.Next() * 0.1,
             random.Next() * 0.1, random.Next() * 0.1, (random.Next() + 1) * 180, (random.Next() + 1) * 180,
             (random.Next() + 1) * 180);
      Append(t, "                         %12.8f %12.8f %12.8f %12.8f %12.8f %12.8f\n", random.Next() * 0.001,
             random.Next() * 0.001, random.Next() * 0.001, random.Next(), random.Next(), random.Next());
      out.Numbers += 2 + 6 + 6;
    }
    out.Entries += shape.EntriesPerTrack;
  }
  out.Nodes = shape.Tracks;
  return out;
}
