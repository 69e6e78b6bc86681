// The floor the saver's start and its running are measured against: the
// same kind of window as the saver's (full screen, through the same X11
// window code), the same OpenGL context, and on every 100 ms tick only a
// clear and a present. What no saver can avoid before and while it shows
// anything.
//
// usage: morvane_present_floor [--frames N]   (N: ends after N frames; default 1)
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/Errors.h"
#include "platform/SaverWindow.h"
#include "platform/x11/X11SaverWindow.h"
#include "render/Renderer.h"

namespace {

class TPresentFloor : public TSaverWindowEvents {
 public:
  explicit TPresentFloor(TSaverWindow& window) : window_(window) {}
  void OnShow() override {
    renderer_ = std::make_unique<TOGLRenderer>(window_.CreateGLTarget());
    renderer_->BuildViewList();
  }
  void OnResize() override {}
  // The view list clears; no model: nothing drawn; then the present.
  void OnPaint() override {
    if (renderer_) renderer_->DrawModel(nullptr);
  }
  void OnTimer() override { window_.Invalidate(); }
  void OnKey() override { window_.Close(); }

 private:
  TSaverWindow& window_;
  std::unique_ptr<TOGLRenderer> renderer_;
};

}  // namespace

int main(int argc, char** argv) {
  TX11SaverWindowOptions options;
  options.FrameLimit = 1;
  if (argc == 3 && std::string(argv[1]) == "--frames") options.FrameLimit = std::atoi(argv[2]);
  if ((argc != 1 && argc != 3) || options.FrameLimit < 1) {
    std::fprintf(stderr, "usage: morvane_present_floor [--frames N]\n");
    return 2;
  }
  OglPRenderStartup();
  try {
    RunSaverWindow(options, [](TSaverWindow& window) { return std::make_unique<TPresentFloor>(window); });
  } catch (const Exception& e) {
    std::fprintf(stderr, "morvane_present_floor: %s\n", e.Message.c_str());
    return 1;
  }
  return 0;
}
