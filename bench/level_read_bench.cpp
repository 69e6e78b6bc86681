// ReadLevelFile on a level the size of the largest real ones (730 prisms of
// 9 sides: 8,030 surfaces, 39,420 corners), reported in MB/s beside the 3DO
// reader's BM_T3DOCreateFromFile: scripts/bench.sh prints the ratio.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "ScratchFolder.h"
#include "level/Level.h"
#include "writers/GobWriter.h"
#include "writers/LevelTextWriter.h"

namespace {

struct TLevelFile {
  ScratchFolder folder;
  std::string path;
  std::int64_t size = 0;
  std::size_t surfaces = 0, corners = 0;

  TLevelFile() : path(folder.Path("big.jkl")) {
    const JklLevel level = PrismRowLevel(730, 9);
    const std::string text = BuildJkl(level);
    WriteBytesToFile(path, text);
    size = static_cast<std::int64_t>(text.size());
    surfaces = level.Surfaces.size();
    // The corner count is the surface's last tab-separated field.
    for (const std::string& s : level.Surfaces) {
      corners += static_cast<std::size_t>(std::stoi(s.substr(s.rfind('\t') + 1)));
    }
  }
};

const TLevelFile& LevelFile() {
  static const TLevelFile file;
  return file;
}

void BM_ReadLevelFile(benchmark::State& state) {
  const TLevelFile& file = LevelFile();
  for (auto _ : state) {
    const std::unique_ptr<TLevel> level = ReadLevelFile(file.path, TResourcePaths{});
    // A reader that stopped early would look fast: its result is checked.
    if (level->Surfaces.size() != file.surfaces || level->Corners.size() != file.corners) {
      state.SkipWithError("the level was not read completely");
      break;
    }
    benchmark::DoNotOptimize(level.get());
  }
  state.SetBytesProcessed(state.iterations() * file.size);
  state.counters["file_MB"] = static_cast<double>(file.size) / 1e6;
  state.counters["surfaces"] = static_cast<double>(file.surfaces);
  state.counters["corners"] = static_cast<double>(file.corners);
}
BENCHMARK(BM_ReadLevelFile)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
