#pragma once
// The saver's window for the benchmarks, never on the screen: its renderer
// draws into a hidden window of its size (the machine's OpenGL, on the
// benchmark's X display), or, for a GL library that never looks at its
// window (null_gl.cpp), into one that is not there. An error the scene
// would show in its error box is kept for the benchmark to report.

#include <memory>
#include <string>

#include "platform/GLTarget.h"
#include "platform/SaverWindow.h"

class TBenchWindow : public TSaverWindow {
 public:
  enum class TKind { Hidden, Absent };
  // Raises Exception when a hidden window cannot be made (no display).
  TBenchWindow(TKind kind, std::int32_t width, std::int32_t height);
  ~TBenchWindow() override;

  std::unique_ptr<TGLTarget> CreateGLTarget() override;
  bool Showing() const override { return true; }
  TWindowBounds Bounds() const override { return {0, 0, width_, height_}; }
  void Invalidate() override {}
  void SetScreenSaverRunning(bool) override {}
  void ShowCursor(bool) override {}
  void Close() override {}
  void ShowError(const std::string& message) override { error = message; }

  // The last error the scene showed; empty when none.
  std::string error;

 private:
  std::int32_t width_, height_;
  std::unique_ptr<THiddenWindow> hidden_;  // none for an absent window
};
