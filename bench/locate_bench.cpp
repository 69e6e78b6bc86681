// LocateResource of material names in a game archive of 100, 1,000 and
// 10,000 members. The model root is an empty folder, so every lookup first
// misses its loose probes, as on an installed game without loose files; then
// the archive's directory answers. per_lookup is the time of one lookup, the
// file it found opened and closed.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "files/ResourceLookup.h"
#include "ScratchFolder.h"
#include "writers/GobWriter.h"

namespace {

constexpr int kLookups = 60;

std::string MaterialName(std::int64_t i) { return "name" + std::to_string(i) + ".mat"; }

void BM_LocateResource(benchmark::State& state) {
  const std::int64_t members = state.range(0);
  ScratchFolder folder;
  std::vector<GobMember> gob;
  gob.reserve(static_cast<std::size_t>(members));
  for (std::int64_t i = 0; i < members; ++i) gob.push_back({"mat\\" + MaterialName(i), "MAT data"});
  std::filesystem::create_directory(folder.Path("models"));
  WriteBytesToFile(folder.Path("Res2.gob"), BuildGob(gob));

  // Names from the start of the directory to its end.
  std::vector<std::string> names;
  for (int k = 0; k < kLookups; ++k) names.push_back(MaterialName(k * members / kLookups));

  CloseAllContainers();
  TResourcePaths paths;
  paths.GameGobPath = folder.Path("Res2.gob");
  paths.ModelRootDir = folder.Path("models") + "/";
  LocateResource(paths, names.back());  // the archive's directory is read once, outside the timing

  for (auto _ : state) {
    for (const std::string& name : names) {
      TFilePtr file = LocateResource(paths, name);
      benchmark::DoNotOptimize(file.get());
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kLookups);
  state.counters["per_lookup"] =
      benchmark::Counter(kLookups, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  CloseAllContainers();
}
BENCHMARK(BM_LocateResource)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
