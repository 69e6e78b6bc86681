// Hours of the saver in a couple of minutes: the scene driver on the demo
// character, a paint through the real renderer (Mesa, in a hidden 320 x 240
// window) after every tick, with no waiting between ticks. The memory the
// process holds after the run must be no larger than after the first
// thousand ticks, and OpenGL must report no error. MORVANE_SOAK_TICKS sets another
// number of ticks, MORVANE_SOAK_TRACE prints the memory every thousand.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/GlobalVars.h"
#include "files/ResourceLookup.h"
#include "platform/GLTarget.h"
#include "platform/SaverWindow.h"
#include "render/GLLoader.h"
#include "render/Renderer.h"
#include "scene/SceneDriver.h"

namespace {

constexpr int kWidth = 320, kHeight = 240;

// A saver window that is never shown on the screen.
class HiddenSaverWindow : public TSaverWindow {
 public:
  std::unique_ptr<TGLTarget> CreateGLTarget() override { return ::CreateGLTarget(window_.Window()); }
  bool Showing() const override { return true; }
  TWindowBounds Bounds() const override {
    TWindowBounds bounds;
    bounds.Width = kWidth;
    bounds.Height = kHeight;
    return bounds;
  }
  void Invalidate() override {}
  void SetScreenSaverRunning(bool) override {}
  void ShowCursor(bool) override {}
  void Close() override { closed = true; }
  void ShowError(const std::string& message) override { errors += message + "\n"; }

  bool closed = false;
  std::string errors;

 private:
  THiddenWindow window_{kWidth, kHeight};
};

// Bytes the program holds from the allocator, in kB.
long AllocatedKilobytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

// Resident memory in kB, from the kernel's account of this process.
long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

TEST(Soak, TicksAndPaintsDoNotGrowMemory) {
  const char* setting = std::getenv("MORVANE_SOAK_TICKS");
  const long ticks = setting ? std::atol(setting) : 100000;
  // A fixed threshold: glibc otherwise raises it as large blocks are freed,
  // moving them from their own mappings into the heap, which the resident
  // size shows as growth although nothing more is allocated.
  // And no trimming of the heap's top after every frame, which would only
  // cost time.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  mallopt(M_TRIM_THRESHOLD, 4 * 1024 * 1024);
  GlobalVarsStartup();
  OglPRenderStartup();
  GameDir = DEMO_FOLDER;
  RebuildGamePaths();

  HiddenSaverWindow window;
  TScreenForm form(window);
  form.OnShow();
  form.OnResize();
  ASSERT_EQ(window.errors, "");
  ASSERT_TRUE(form.Model && form.Animation);

  long afterWarmUp = 0, allocatedAfterWarmUp = 0;
  long glErrors = 0;
  for (long tick = 1; tick <= ticks; ++tick) {
    form.OnTimer();
    form.OnPaint();
    if (glGetError() != 0) ++glErrors;
    if (tick == 1000) {
      afterWarmUp = ResidentKilobytes();
      allocatedAfterWarmUp = AllocatedKilobytes();
    }
    if (std::getenv("MORVANE_SOAK_TRACE") && tick % 1000 == 0) std::printf("%ld %ld %ld\n", tick, ResidentKilobytes(), AllocatedKilobytes());
  }
  const long atEnd = ResidentKilobytes(), allocatedAtEnd = AllocatedKilobytes();
  std::printf("soak: %ld ticks; resident %ld kB after 1000, %ld kB at the end; allocated %ld kB and %ld kB; "
              "%ld OpenGL errors\n", ticks, afterWarmUp, atEnd, allocatedAfterWarmUp, allocatedAtEnd, glErrors);
  EXPECT_EQ(window.errors, "");
  EXPECT_FALSE(window.closed);
  EXPECT_EQ(glErrors, 0);
  EXPECT_EQ(form.PitchTicks, ticks);
  if (ticks >= 1000) {
    // Nothing more held from the allocator: a leak of even a byte a tick
    // would exceed the few kB the allocator's own bookkeeping moves by. The
    // resident size also counts the pages the heap and the GL driver keep as
    // they settle (3 MB over 100,000 ticks here, most of it in the first few
    // thousand), so it is held to a bound above that.
    EXPECT_LE(allocatedAtEnd, allocatedAfterWarmUp + 64);
    EXPECT_LE(atEnd, afterWarmUp + 8192);
  }
  CloseAllContainers();
  GlobalVarsShutdown();
}

}  // namespace
