#pragma once
// A Jedi Knight level (JKL text) in memory: the materials, the
// georesource (colormaps, vertices, texture vertices, adjoins, surfaces),
// the sectors, the templates and the things; and its reader.
//
// The reader takes what the file lists, never what a "World ... N" line
// claims: N is often the room the game reserves, and real levels list fewer
// entries. An index that names something the level does not hold is
// refused with an Exception naming the file and the line; a thing whose
// template or sector does not exist is left out and counted instead, as the
// game leaves it out.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Settings.h"
#include "files/Files.h"

struct TLevelVector {
  double X = 0, Y = 0, Z = 0;
};

struct TLevelMaterial {
  std::string Name;  // as written, case kept
  float XTile = 1, YTile = 1;
};

struct TLevelTextureVertex {
  float U = 0, V = 0;  // in texels
};

struct TLevelAdjoin {
  std::uint32_t Flags = 0;
  std::int32_t Mirror = -1;  // index into Adjoins
  float Distance = 0;
};

// One corner of a surface. TextureVertex is -1 on untextured surfaces.
struct TLevelCorner {
  std::int32_t Vertex = 0;
  std::int32_t TextureVertex = -1;
  float Intensity = 0;
};

struct TLevelSurface {
  std::int32_t Material = -1;  // -1: draws nothing
  std::uint32_t SurfaceFlags = 0;
  std::uint32_t FaceFlags = 0;
  std::int32_t GeoMode = 0;
  std::int32_t LightMode = 0;
  std::int32_t TexMode = 0;
  std::int32_t Adjoin = -1;  // -1: a solid wall
  float ExtraLight = 0;
  std::int32_t FirstCorner = 0;  // into TLevel::Corners
  std::int32_t CornerCount = 0;
  TLevelVector Normal;
};

struct TLevelSector {
  std::uint32_t Flags = 0;
  float AmbientLight = 0;
  float ExtraLight = 0;
  std::int32_t Colormap = 0;
  float Tint[3] = {0, 0, 0};
  TLevelVector BoundMin, BoundMax;
  TLevelVector Center;
  float Radius = 0;
  std::vector<std::int32_t> Vertices;  // indices into TLevel::Vertices
  std::int32_t FirstSurface = 0;
  std::int32_t SurfaceCount = 0;
};

// "key=value" words of a template or a thing, keys in lower case.
using TLevelParams = std::vector<std::pair<std::string, std::string>>;

struct TLevelTemplate {
  std::string Name;
  std::int32_t Base = -1;  // index into Templates; -1 for "none"
  TLevelParams Params;     // its own, without its base's
};

struct TLevelThing {
  std::int32_t Template = 0;  // index into Templates
  std::string Name;
  TLevelVector Position;
  double Pitch = 0, Yaw = 0, Roll = 0;
  std::int32_t Sector = 0;
  TLevelParams Params;
};

class TLevel {
 public:
  // The value of `key` (lower case) for a template: its own, else its base's,
  // and so on down the chain; empty when none has it.
  std::string TemplateValue(std::int32_t templateIndex, const std::string& key) const;
  // The 3DO a thing shows: its own model3d, else its template's.
  std::string ThingModel(std::int32_t thingIndex) const;
  // [min x, min y, min z] and [max ...] over the vertices; zeros when there are none.
  void Bounds(TLevelVector& min, TLevelVector& max) const;

  std::string FileName;
  std::vector<TLevelMaterial> Materials;
  std::vector<std::string> Colormaps;
  std::vector<TLevelVector> Vertices;
  std::vector<TLevelTextureVertex> TextureVertices;
  std::vector<TLevelAdjoin> Adjoins;
  std::vector<TLevelSurface> Surfaces;
  std::vector<TLevelCorner> Corners;  // every surface's corners, in order
  std::vector<TLevelSector> Sectors;
  std::vector<TLevelTemplate> Templates;
  std::vector<TLevelThing> Things;
  // Things left out because their template or sector does not exist.
  std::int32_t SkippedThings = 0;
};

// Reads a level from its text; raises Exception (EConvertError for a word
// that is no number, EListError for an index out of range) with the file's
// name and the line.
std::unique_ptr<TLevel> ReadLevel(TTextFile& text);
// The same from a path, a container path or a bare name found with
// LocateResource in `paths`.
std::unique_ptr<TLevel> ReadLevelFile(const std::string& name, const TResourcePaths& paths);
