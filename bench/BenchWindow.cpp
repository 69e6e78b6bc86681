#include "BenchWindow.h"

namespace {

// A window that is not there, for a GL library that never looks at it.
class TAbsentTarget : public TGLTarget {
 public:
  void* DeviceContext() override { return this; }
  void ChoosePixelFormat() override {}
  void* Visual() override { return this; }
  unsigned long Drawable() override { return 1; }
  void SwapBuffers() override {}
};

}  // namespace

TBenchWindow::TBenchWindow(TKind kind, std::int32_t width, std::int32_t height)
    : width_(width),
      height_(height),
      hidden_(kind == TKind::Hidden ? std::make_unique<THiddenWindow>(width, height) : nullptr) {}

TBenchWindow::~TBenchWindow() = default;

std::unique_ptr<TGLTarget> TBenchWindow::CreateGLTarget() {
  if (!hidden_) return std::make_unique<TAbsentTarget>();
  return ::CreateGLTarget(hidden_->Window());
}
