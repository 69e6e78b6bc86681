// The floor the saver's start and its running are measured against: the
// same kind of window as the saver's (full screen, through the same X11
// window code), the same OpenGL context, and on every tick (100 ms, or
// --rate a second) only a clear and a present. What no saver can avoid
// before and while it shows anything. While the screen is dark (the
// display powered down, the window unmapped or covered) it presents
// nothing: then it is the floor that only waits, the least a saver can cost
// while it is not seen.
//
// usage: morvane_present_floor [--frames N] [--rate N]
//   (--frames: ends after N frames, default 1; --rate: N ticks a second)
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "FloorArguments.h"
#include "core/Errors.h"
#include "platform/SaverWindow.h"
#include "platform/x11/X11SaverWindow.h"
#include "render/Renderer.h"

namespace {

class TPresentFloor : public TSaverWindowEvents {
 public:
  TPresentFloor(TSaverWindow& window, const TFloorArguments& arguments) : window_(window), arguments_(arguments) {}
  void OnShow() override {
    renderer_ = std::make_unique<TOGLRenderer>(window_.CreateGLTarget());
    renderer_->BuildViewList();
    if (arguments_.Rate > 0) window_.SetTickInterval(arguments_.TickInterval());
  }
  void OnResize() override {}
  // The view list clears; no model: nothing drawn; then the present.
  void OnPaint() override {
    if (renderer_ && !window_.DisplayState().Dark()) renderer_->DrawModel(nullptr);
  }
  void OnTimer() override { window_.Invalidate(); }
  void OnKey() override { window_.Close(); }

 private:
  TSaverWindow& window_;
  const TFloorArguments arguments_;
  std::unique_ptr<TOGLRenderer> renderer_;
};

}  // namespace

int main(int argc, char** argv) {
  const std::optional<TFloorArguments> arguments = ParseFloorArguments(std::vector<std::string>(argv + 1, argv + argc));
  if (!arguments) {
    std::fprintf(stderr, "usage: morvane_present_floor [--frames N] [--rate N]\n");
    return 2;
  }
  TX11SaverWindowOptions options;
  options.FrameLimit = arguments->Frames;
  try {
    RunSaverWindow(options, [&](TSaverWindow& window) { return std::make_unique<TPresentFloor>(window, *arguments); });
  } catch (const Exception& e) {
    std::fprintf(stderr, "morvane_present_floor: %s\n", e.Message.c_str());
    return 1;
  }
  return 0;
}
