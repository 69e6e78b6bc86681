#include "GameDataSet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "writers/GobWriter.h"
#include "writers/MatWriter.h"
#include "writers/ModelTextWriter.h"

namespace {

constexpr std::int32_t kNodes = 30;
constexpr std::int32_t kMaterials = 60;
// A patch's height, in the game's units: about a character's.
constexpr double kSize = 0.3;
constexpr std::int32_t kSides[] = {32, 64, 128, 256};

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", value);
  return text;
}

// Palette indices in a pattern, so that every texture has many colours.
std::string Pixels(std::int32_t side, std::int32_t seed) {
  std::string pixels(static_cast<std::size_t>(side) * side, '\0');
  for (std::int32_t y = 0; y < side; ++y) {
    for (std::int32_t x = 0; x < side; ++x) {
      pixels[static_cast<std::size_t>(y) * side + x] = static_cast<char>(16 + (x / 4 + y / 4 * 3 + seed * 11) % 200);
    }
  }
  return pixels;
}

// A tube of columns x rows vertices (a limb), its faces outwards, so that
// it shows from every side; its quads take the node's two materials in turn.
Mesh3do Patch(const std::string& name, std::int32_t columns, std::int32_t rows, double size,
              std::int32_t firstMaterial) {
  Mesh3do mesh;
  mesh.Name = name;
  for (std::int32_t r = 0; r < rows; ++r) {
    for (std::int32_t c = 0; c < columns; ++c) {
      const double u = static_cast<double>(c) / (columns - 1), v = static_cast<double>(r) / (rows - 1);
      const double angle = u * 2 * 3.14159265358979, radius = size * (0.12 + 0.04 * std::sin(v * 3.14159265358979));
      mesh.Vertices.push_back(Number(std::cos(angle) * radius) + " " + Number(std::sin(angle) * radius) + " " +
                              Number((v - 0.5) * size));
      mesh.TextureVertices.push_back(Number(u * 64) + " " + Number(v * 64));
    }
  }
  for (std::int32_t r = 0; r + 1 < rows; ++r) {
    for (std::int32_t c = 0; c + 1 < columns; ++c) {
      const std::int32_t a = r * columns + c, b = a + 1, d = a + columns, e = d + 1;
      const std::int32_t material = firstMaterial + (r + c) % 2;
      mesh.Faces.push_back(std::to_string(material) + " 0x0000 4 3 3 0.0 4 " + std::to_string(a) + "," +
                           std::to_string(a) + " " + std::to_string(b) + "," + std::to_string(b) + " " +
                           std::to_string(e) + "," + std::to_string(e) + " " + std::to_string(d) + "," +
                           std::to_string(d));
    }
  }
  return mesh;
}

// Node n hangs from node (n - 1) / 2, a little aside from it in a turning
// direction: five levels stay within the patches' own size, which is what
// the saver's camera keeps in view.
std::string NodeOffset(std::int32_t n, double size) {
  if (n == 0) return "0 0 0";
  return Number(std::cos(n * 0.7) * size * 0.15) + " " + Number(std::sin(n * 0.7) * size * 0.15) + " 0";
}

// A tree of nodes, each with its patch.
Model3do Character(std::int32_t nodes, std::int32_t columns, std::int32_t rows, const std::string& prefix,
                   const std::vector<std::string>& materials, double size) {
  Model3do model;
  model.Materials = materials;
  for (std::int32_t n = 0; n < nodes; ++n) {
    const std::string name = prefix + std::to_string(n);
    model.Meshes.push_back(Patch(name, columns, rows, size, (2 * n) % static_cast<std::int32_t>(materials.size())));
    Node3do node;
    node.Name = name;
    node.Mesh = n;
    node.Parent = n == 0 ? -1 : (n - 1) / 2;
    node.Offset = NodeOffset(n, size);
    model.Nodes.push_back(node);
  }
  return model;
}

// Every node turns back and forth over the loop, where the model puts it.
Animation Swing(std::int32_t nodes, const std::string& prefix, std::int32_t frames, double size) {
  Animation animation;
  animation.Frames = frames;
  animation.Fps = 15;
  for (std::int32_t n = 0; n < nodes; ++n) {
    Track track;
    track.MeshName = prefix + std::to_string(n);
    const double swing = 10.0 + n % 7 * 3;
    for (std::int32_t f = 0; f < frames; f += frames / 4) {
      Entry entry;
      entry.Frame = f;
      const double sign = (f / (frames / 4)) % 2 ? -1 : 1;
      entry.Values = NodeOffset(n, size) + " " + Number(sign * swing) + " " + Number(sign * swing / 2) + " 0";
      entry.Deltas = "0 0 0 " + Number(-sign * 2 * swing / (frames / 4)) + " " + Number(-sign * swing / (frames / 4)) +
                     " 0";
      track.Entries.push_back(entry);
    }
    animation.Tracks.push_back(track);
  }
  return animation;
}

}  // namespace

TGameDataSetSummary WriteGameDataSet(const std::string& folder, const TGameDataSetShape& shape) {
  TGameDataSetSummary summary;
  std::vector<GobMember> members;
  std::int64_t bytes = 0;
  const auto add = [&](std::string name, std::string data) {
    bytes += static_cast<std::int64_t>(data.size());
    members.push_back({std::move(name), std::move(data)});
  };

  // The character at the default paths: 30 patches of 5 x 10 vertices (at
  // scale 20, 20 x 50) with two of its 60 materials each.
  std::vector<std::string> materials;
  for (std::int32_t m = 0; m < kMaterials; ++m) {
    const std::int32_t side = kSides[m % 4];
    materials.push_back("bk" + std::to_string(m) + ".mat");
    add("mat\\" + materials.back(), BuildTextureMat(side, side, Pixels(side, m)));
  }
  // Scale k: about sqrt(k) times the columns and rows, k times the vertices.
  std::int32_t widen = 1;
  while ((widen + 1) * (widen + 1) <= shape.Scale) ++widen;
  const std::int32_t columns = 5 * widen;
  const std::int32_t rowsPerPatch = std::max<std::int32_t>(2, 10 * shape.Scale / widen);
  const Model3do character = Character(kNodes, columns, rowsPerPatch, "bk_node", materials, kSize);
  add("3do\\ky.3do", Build3do(character));
  add("3do\\key\\kyfall.key", BuildKey(Swing(kNodes, "bk_node", 60, kSize)));
  summary.CharacterNodes = kNodes;
  summary.CharacterMaterials = kMaterials;
  summary.CharacterVertices = kNodes * columns * rowsPerPatch;
  summary.CharacterFaces = kNodes * (columns - 1) * (rowsPerPatch - 1);

  // The cast: small characters of 5 nodes, each with an animation made for it.
  for (std::int32_t c = 0; c < shape.CastModels; ++c) {
    const std::string name = "cast" + std::to_string(c);
    const std::vector<std::string> castMaterials(materials.begin() + c % 56, materials.begin() + c % 56 + 4);
    add("3do\\" + name + ".3do", Build3do(Character(5, 4, 6, name + "_n", castMaterials, kSize)));
    add("3do\\key\\" + name + "walk.key", BuildKey(Swing(5, name + "_n", 20, kSize)));
  }

  // The rest: materials of every size, mostly small ones as in the game,
  // until the archive has its members and about its bytes.
  const std::int32_t fillers = std::max<std::int32_t>(0, shape.Members - static_cast<std::int32_t>(members.size()));
  for (std::int32_t i = 0; i < fillers; ++i) {
    const std::int64_t left = std::max<std::int64_t>(0, shape.Bytes - bytes);
    // The side that spends what is left evenly over the fillers still to come.
    const std::int64_t share = left / (fillers - i);
    std::int32_t side = 32;
    for (const std::int32_t s : kSides) {
      if (static_cast<std::int64_t>(s) * s <= share) side = s;
    }
    // Every other one a step smaller: the sizes mix, and the ones after make up for it.
    if (i % 2 == 1 && side > 32) side /= 2;
    add("mat\\fill" + std::to_string(i) + ".mat", BuildTextureMat(side, side, Pixels(side, i)));
  }

  const std::string archive = BuildGob(members);
  std::filesystem::create_directories(std::filesystem::path(folder) / "Resource");
  WriteBytesToFile((std::filesystem::path(folder) / "Resource" / "Res2.gob").string(), archive);
  summary.Members = static_cast<std::int32_t>(members.size());
  summary.ArchiveBytes = static_cast<std::int64_t>(archive.size());
  return summary;
}
