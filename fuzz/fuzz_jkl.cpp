// A level (JKL) through the line reader and the level reader; then every
// index the reader let through is checked against the lists it names, and
// each thing's model is looked up through its template's bases, as the
// saver will when it shows the level.
#include <cstdlib>

#include "FuzzInput.h"
#include "core/Errors.h"
#include "level/Level.h"

namespace {

bool Within(std::int32_t index, std::size_t count) { return index >= 0 && static_cast<std::size_t>(index) < count; }

void CheckIndices(const TLevel& level) {
  for (const TLevelSurface& s : level.Surfaces) {
    if (s.Material != -1 && !Within(s.Material, level.Materials.size())) std::abort();
    if (s.Adjoin != -1 && !Within(s.Adjoin, level.Adjoins.size())) std::abort();
    if (s.CornerCount < 3 || !Within(s.FirstCorner + s.CornerCount - 1, level.Corners.size())) std::abort();
    for (std::int32_t c = 0; c < s.CornerCount; ++c) {
      const TLevelCorner& corner = level.Corners[static_cast<std::size_t>(s.FirstCorner + c)];
      if (!Within(corner.Vertex, level.Vertices.size())) std::abort();
      if (corner.TextureVertex != -1 && !Within(corner.TextureVertex, level.TextureVertices.size())) std::abort();
    }
  }
  for (const TLevelAdjoin& a : level.Adjoins) {
    if (!Within(a.Mirror, level.Adjoins.size())) std::abort();
  }
  for (const TLevelSector& sector : level.Sectors) {
    for (const std::int32_t v : sector.Vertices) {
      if (!Within(v, level.Vertices.size())) std::abort();
    }
    if (sector.SurfaceCount > 0 && !Within(sector.FirstSurface + sector.SurfaceCount - 1, level.Surfaces.size())) {
      std::abort();
    }
  }
  for (const TLevelThing& thing : level.Things) {
    if (!Within(thing.Template, level.Templates.size()) || !Within(thing.Sector, level.Sectors.size())) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = WriteInputFile(data, size, ".jkl");
  try {
    const std::unique_ptr<TLevel> level = ReadLevelFile(path, TResourcePaths{});
    CheckIndices(*level);
    TLevelVector min, max;
    level->Bounds(min, max);
    for (std::size_t i = 0; i < level->Things.size(); ++i) level->ThingModel(static_cast<std::int32_t>(i));
  } catch (const Exception&) {
  }
  return 0;
}
