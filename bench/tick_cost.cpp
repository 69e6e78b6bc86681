// The work of the saver's ticks outside OpenGL, to be counted in
// instructions under callgrind (bench/tick_cost_figures.py): the saver's own
// scene (TScreenForm) on a game folder, its renderer on a GL library that
// does nothing (null_gl.cpp) in a window that is not there, run for a number
// of ticks, each a step of the scene and a paint, as the window's loop runs
// them. RunTicks holds exactly those ticks, for callgrind's
// --toggle-collect; the loading before it is not counted.
//
// Without --smooth a tick is AnimationTimerTimer (the next frame, ApplyFrame,
// ComputePose once more and the camera); with it, SmoothStep by a sixtieth
// of a second (ApplyFrameBetween, ComputePose, the camera), the step the
// window takes at 60 frames a second, fixed so that every run counts the
// same work. Then FormPaint (DrawModel). The tour is off.
//
// usage: morvane_tick_cost GAME_DIR [--smooth] [--ticks N]
//   prints "vertices V faces F ticks N"; the default N is one loop of the
//   game data set's 60-frame animation: 60 ticks, or 240 with --smooth.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "BenchWindow.h"
#include "core/Errors.h"
#include "core/Settings.h"
#include "model/Model3do.h"
#include "render/GLLoader.h"
#include "render/Renderer.h"
#include "scene/SceneDriver.h"

namespace {

// The counted part: the ticks, nothing before or after them.
[[gnu::noinline]] void RunTicks(TScreenForm& form, std::int32_t ticks, bool smooth) {
  for (std::int32_t t = 0; t < ticks; ++t) {
    if (smooth) {
      form.SmoothStep(1.0 / 60);
    } else {
      form.AnimationTimerTimer();
    }
    form.FormPaint();
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool smooth = false;
  std::int32_t ticks = 0;
  bool usage = argc < 2;
  for (int i = 2; i < argc && !usage; ++i) {
    const std::string argument = argv[i];
    if (argument == "--smooth") {
      smooth = true;
    } else if (argument == "--ticks" && i + 1 < argc) {
      ticks = std::atoi(argv[++i]);
      usage = ticks < 1;
    } else {
      usage = true;
    }
  }
  if (usage) {
    std::fprintf(stderr, "usage: morvane_tick_cost GAME_DIR [--smooth] [--ticks N]\n");
    return 2;
  }
  if (ticks == 0) ticks = smooth ? 240 : 60;

  SetOpenGLLibraryNames(NULL_GL, NULL_GL);
  TSettings settings;
  settings.GameDir = argv[1];
  settings.Smooth = smooth;
  try {
    TBenchWindow window(TBenchWindow::TKind::Absent, 1280, 720);
    TScreenForm form(window, settings);
    form.FormShow();
    if (!form.Shown().Model()) throw Exception("no model in " + settings.GameDir);
    std::int64_t vertices = 0, faces = 0;
    for (std::int32_t m = 0; m < form.Shown().Model()->Meshes.Count(); ++m) {
      const T3DOMesh& mesh = *form.Shown().Model()->Meshes.GetItem(m);
      vertices += mesh.Vertices().Count();
      faces += mesh.Faces.Count();
    }
    RunTicks(form, ticks, smooth);
    std::printf("vertices %lld faces %lld ticks %d\n", static_cast<long long>(vertices), static_cast<long long>(faces),
                ticks);
  } catch (const Exception& e) {
    std::fprintf(stderr, "morvane_tick_cost: %s\n", e.Message.c_str());
    return 1;
  }
  return 0;
}
