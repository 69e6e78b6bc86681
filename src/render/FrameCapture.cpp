#include "render/FrameCapture.h"

#include <algorithm>

#include "render/GLConstants.h"
#include "render/GLLoader.h"

TFrameCapture::TFrameCapture(std::unique_ptr<TGLTarget> window, TCapturedFrame& frame)
    : window_(std::move(window)), frame_(frame) {}

void TFrameCapture::SwapBuffers() {
  GLint viewport[4] = {0, 0, 0, 0};
  if (glGetIntegerv) glGetIntegerv(GL_VIEWPORT, viewport);
  // glReadPixels is bound as an optional name: a library without it shows
  // frames but captures none.
  if (glReadPixels && viewport[2] > 0 && viewport[3] > 0) {
    const std::size_t rowBytes = static_cast<std::size_t>(viewport[2]) * 3;
    std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(viewport[3]));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(viewport[0], viewport[1], viewport[2], viewport[3], GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    frame_.Width = viewport[2];
    frame_.Height = viewport[3];
    frame_.Rgb.resize(bottomUp.size());
    for (GLint y = 0; y < viewport[3]; ++y) {
      const auto source = bottomUp.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(y));
      std::copy(source, source + static_cast<std::ptrdiff_t>(rowBytes),
                frame_.Rgb.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(viewport[3] - 1 - y)));
    }
  }
  window_->SwapBuffers();
}
