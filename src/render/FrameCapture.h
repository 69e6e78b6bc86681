#pragma once
// Keeps the picture of each frame a renderer shows, for programs and tests
// that write or examine it instead of (or as well as) showing it.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/GLTarget.h"

struct TCapturedFrame {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::vector<std::uint8_t> Rgb;  // three bytes a pixel, top row first
};

// A target that, before each swap, reads the finished frame (the whole
// viewport of the back buffer) into `frame`, then swaps as its window's own
// target does. The frame must outlive the capture.
class TFrameCapture : public TGLTarget {
 public:
  TFrameCapture(std::unique_ptr<TGLTarget> window, TCapturedFrame& frame);
  void* DeviceContext() override { return window_->DeviceContext(); }
  void ChoosePixelFormat() override { window_->ChoosePixelFormat(); }
  void* Visual() override { return window_->Visual(); }
  unsigned long Drawable() override { return window_->Drawable(); }
  void SwapBuffers() override;

 private:
  std::unique_ptr<TGLTarget> window_;
  TCapturedFrame& frame_;
};
