// The cast index over a game-sized archive: 10,000 members, of which 100
// models (3do\) and 700 animations (3do\key\), the rest materials, scripts
// and sounds as filler. The models are figures of 20 nodes (a placeholder
// root and 19 body parts, each with a mesh of 40 vertices and 40 faces: some
// 70 KB of text); four models share each skeleton's names, and each skeleton
// has 28 animations of its 19 parts with 15 keyframes a track (some 25 KB).
//
// BM_BuildCastIndex is the whole index, the archive's directory read
// included (the archive is closed between runs). Beside it, the readers it
// uses on their own: every animation's header and track names (TKEYHeader)
// next to every animation read in full (TKEYFile), and every model read in
// full (T3DO), which the index reads for its node names.
//
// BM_FirstFrame: the saver's start on the same archive, from the scene
// made to its first frame presented (GL context, model, animation,
// textures, one draw), with the tour off (0) and on (1): the tour must cost
// the first frame nothing, since the index is built only after it. Then
// BM_TourTickWhileIndexing: a tick of the running saver while the index is
// being built, which must stay within its slice of the 100 ms tick. Both
// draw on Mesa in a small hidden window.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchWindow.h"
#include "anim/KeyAnimation.h"
#include "anim/KeyHeader.h"
#include "core/Settings.h"
#include "files/ResourceLookup.h"
#include "ScratchFolder.h"
#include "model/Model3do.h"
#include "platform/GLTarget.h"
#include "render/Renderer.h"
#include "scene/CastIndex.h"
#include "scene/SceneDriver.h"
#include "writers/GobWriter.h"
#include "writers/MatWriter.h"
#include "writers/ModelTextWriter.h"

namespace {

constexpr int kMembers = 10000;
constexpr int kSkeletons = 25;
constexpr int kModelsPerSkeleton = 4;
constexpr int kAnimationsPerSkeleton = 28;
constexpr int kParts = 19;
constexpr int kVerticesPerMesh = 40;
constexpr int kEntriesPerTrack = 15;

std::string PartName(int skeleton, int part) { return "S" + std::to_string(skeleton) + "_PART" + std::to_string(part); }

std::string ModelText(int skeleton, int variant) {
  Model3do model;
  model.Materials = {"body" + std::to_string(skeleton) + ".mat", "dflt.mat"};
  model.Nodes.push_back({"$$$DUMMY", -1, -1});
  for (int part = 0; part < kParts; ++part) {
    Mesh3do mesh;
    mesh.Name = PartName(skeleton, part) + ".msh";
    for (int v = 0; v < kVerticesPerMesh; ++v) {
      mesh.Vertices.push_back(std::to_string(0.001 * (v + variant)) + " " + std::to_string(0.002 * part) + " " +
                              std::to_string(-0.0015 * v));
    }
    mesh.TextureVertices = {"0.0 0.0", "1.0 0.0", "1.0 1.0"};
    for (int f = 0; f < kVerticesPerMesh; ++f) {
      const int a = f, b = (f + 1) % kVerticesPerMesh, c = (f + 2) % kVerticesPerMesh;
      mesh.Faces.push_back("0 0x0000 4 3 3 0.0 3 " + std::to_string(a) + ",0 " + std::to_string(b) + ",1 " +
                           std::to_string(c) + ",2");
    }
    model.Meshes.push_back(std::move(mesh));
    model.Nodes.push_back({PartName(skeleton, part), part, part == 0 ? 0 : 1 + (part - 1) / 2});
  }
  return Build3do(model);
}

std::string AnimationText(int skeleton, int animation) {
  Animation a;
  a.Frames = kEntriesPerTrack * 4;
  a.Markers = {"0.000000 0", std::to_string(a.Frames - 1) + ".000000 4"};
  a.Tracks.push_back({"$$$DUMMY", {{0, "0 0 0 0 0 0", "0 0 0 0 0 0"}}});
  for (int part = 0; part < kParts; ++part) {
    Track track{PartName(skeleton, part), {}};
    for (int e = 0; e < kEntriesPerTrack; ++e) {
      track.Entries.push_back({e * 4, "0.00" + std::to_string(e) + " 0 0 " + std::to_string(animation) + ".5 -12.25 3",
                               "0 0 0 0.125 -0.5 0"});
    }
    a.Tracks.push_back(std::move(track));
  }
  return BuildKey(a);
}

struct TGameArchive {
  ScratchFolder folder;
  std::string path;
  std::vector<std::string> models, animations;  // container paths
  double megabytes = 0;

  // The archive where the saver looks for it in the folder, named as the
  // saver names it.
  TGameArchive() : path(folder.Path() + kGameGobSuffix) {
    std::vector<GobMember> members;
    members.reserve(kMembers);
    for (int s = 0; s < kSkeletons; ++s) {
      for (int m = 0; m < kModelsPerSkeleton; ++m) {
        members.push_back({"3do\\s" + std::to_string(s) + "m" + std::to_string(m) + ".3do", ModelText(s, m)});
        models.push_back(path + ">" + members.back().Name);
      }
      for (int k = 0; k < kAnimationsPerSkeleton; ++k) {
        members.push_back({"3do\\key\\s" + std::to_string(s) + "k" + std::to_string(k) + ".key", AnimationText(s, k)});
        animations.push_back(path + ">" + members.back().Name);
      }
    }
    const std::string colour = BuildColourMat(7);
    const std::string script = "# a script\nsymbols\nmessage startup\nend\ncode\nstartup:\n  return;\nend\n";
    for (int i = 0; static_cast<int>(members.size()) < kMembers; ++i) {
      switch (i % 3) {
        case 0: members.push_back({"mat\\filler" + std::to_string(i) + ".mat", colour}); break;
        case 1: members.push_back({"cog\\filler" + std::to_string(i) + ".cog", script}); break;
        default: members.push_back({"sound\\filler" + std::to_string(i) + ".wav", std::string(200, '\x80')}); break;
      }
    }
    const std::string bytes = BuildGob(members);
    megabytes = static_cast<double>(bytes.size()) / 1e6;
    folder.Write("Resource\\Res2.gob", bytes);
  }
};

const TGameArchive& GameArchive() {
  static const TGameArchive archive;
  return archive;
}

void BM_BuildCastIndex(benchmark::State& state) {
  const TGameArchive& archive = GameArchive();
  TCastSources sources;
  sources.GameGobPath = archive.path;
  std::size_t characters = 0, fits = 0;
  for (auto _ : state) {
    CloseAllContainers();
    const TCastIndex index = TCastIndexBuilder::BuildAll(sources);
    characters = index.Characters.size();
    fits = 0;
    for (const TCastModel& model : index.Characters) fits += model.Animations.size();
    benchmark::DoNotOptimize(fits);
  }
  CloseAllContainers();
  state.counters["archive_MB"] = archive.megabytes;
  state.counters["characters"] = static_cast<double>(characters);
  state.counters["fits"] = static_cast<double>(fits);
}
BENCHMARK(BM_BuildCastIndex)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_ReadAllKeyHeaders(benchmark::State& state) {
  const TGameArchive& archive = GameArchive();
  for (auto _ : state) {
    std::size_t tracks = 0;
    for (const std::string& path : archive.animations) tracks += TKEYHeader::Read(path, TResourcePaths{}).TrackNames.size();
    benchmark::DoNotOptimize(tracks);
  }
  CloseAllContainers();
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(archive.animations.size()));
}
BENCHMARK(BM_ReadAllKeyHeaders)->Unit(benchmark::kMillisecond);

void BM_ReadAllKeyFiles(benchmark::State& state) {
  const TGameArchive& archive = GameArchive();
  for (auto _ : state) {
    std::int32_t tracks = 0;
    for (const std::string& path : archive.animations) tracks += TKEYFile(path, TResourcePaths{}).Nodes.Count();
    benchmark::DoNotOptimize(tracks);
  }
  CloseAllContainers();
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(archive.animations.size()));
}
BENCHMARK(BM_ReadAllKeyFiles)->Unit(benchmark::kMillisecond);

void BM_ReadAllModels(benchmark::State& state) {
  const TGameArchive& archive = GameArchive();
  for (auto _ : state) {
    std::int32_t nodes = 0;
    for (const std::string& path : archive.models) nodes += T3DO::CreateFromFile(path, 0, TResourcePaths{})->Nodes.Count();
    benchmark::DoNotOptimize(nodes);
  }
  CloseAllContainers();
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(archive.models.size()));
}
BENCHMARK(BM_ReadAllModels)->Unit(benchmark::kMillisecond);

// The side of the hidden window the saver draws into.
constexpr std::int32_t kWindowSide = 160;

// The saver's settings on the game archive: its folder, and the first of
// its characters with that character's first animation as the stored pair.
TSettings UseGameArchive(const TGameArchive& archive, bool tour) {
  TSettings settings;
  settings.GameDir = archive.folder.Path();
  settings.CharacterMember = "3do\\s0m0.3do";
  settings.AnimationMember = "3do\\key\\s0k0.key";
  settings.TourCast = tour;
  return settings;
}

void BM_FirstFrame(benchmark::State& state) {
  const TGameArchive& archive = GameArchive();
  const TSettings settings = UseGameArchive(archive, state.range(0) != 0);
  TBenchWindow window(TBenchWindow::TKind::Hidden, kWindowSide, kWindowSide);
  for (auto _ : state) {
    CloseAllContainers();  // a new process opens the archive anew
    TScreenForm scene(window, settings);
    scene.OnShow();
    scene.OnResize();
    scene.OnPaint();
    benchmark::DoNotOptimize(scene.Shown().Model());
  }
  CloseAllContainers();
  if (!window.error.empty()) state.SkipWithError(window.error.c_str());
}
BENCHMARK(BM_FirstFrame)->ArgName("tour")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TourTickWhileIndexing(benchmark::State& state) {
  const TGameArchive& archive = GameArchive();
  const TSettings settings = UseGameArchive(archive, true);
  TBenchWindow window(TBenchWindow::TKind::Hidden, kWindowSide, kWindowSide);
  std::int64_t ticks = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CloseAllContainers();
    auto scene = std::make_unique<TScreenForm>(window, settings);
    scene->OnShow();
    scene->OnPaint();
    state.ResumeTiming();
    // Ticks until the index is built, each with its paint, as the window
    // delivers them.
    while (!scene->Tour().Builder() || !scene->Tour().Builder()->Done()) {
      scene->OnTimer();
      scene->OnPaint();
      ++ticks;
    }
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
  CloseAllContainers();
  if (!window.error.empty()) state.SkipWithError(window.error.c_str());
  // The time a tick takes is the run's time over its ticks.
  state.counters["ticks_to_index"] = benchmark::Counter(static_cast<double>(ticks) / state.iterations());
  state.counters["tick_time"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate |
                                                                                 benchmark::Counter::kInvert);
}
BENCHMARK(BM_TourTickWhileIndexing)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
