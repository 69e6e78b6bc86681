#pragma once
// The test's side of the recording GL library (fake_gl.cpp): the calls it
// recorded, and the few things a test sets in it.

#include <string>

#include "platform/DynamicLibrary.h"
#include "platform/GLTarget.h"

class FakeGLLibrary {
 public:
  explicit FakeGLLibrary(const std::string& path) : library_(OpenDynamicLibrary(path)) {
    if (!library_) return;
    calls_ = Find<const char* (*)()>("FakeCalls");
    clear_ = Find<void (*)()>("FakeClearCalls");
    image_ = Find<const unsigned char* (*)()>("FakeImage");
    imageSize_ = Find<unsigned (*)()>("FakeImageSize");
    note_ = Find<void (*)(const char*)>("FakeNote");
    setViewport_ = Find<void (*)(int, int, int, int)>("FakeSetViewport");
  }
  FakeGLLibrary(const FakeGLLibrary&) = delete;
  FakeGLLibrary& operator=(const FakeGLLibrary&) = delete;
  ~FakeGLLibrary() { CloseDynamicLibrary(library_); }

  bool Loaded() const { return library_ && calls_ && clear_; }
  std::string Calls() const { return calls_(); }
  void Clear() const { clear_(); }
  // The pixels of the last texture uploaded.
  std::string Image() const { return std::string(reinterpret_cast<const char*>(image_()), imageSize_()); }
  void Note(const char* name) const { note_(name); }
  void SetViewport(int x, int y, int width, int height) const { setViewport_(x, y, width, height); }

 private:
  template <typename Function>
  Function Find(const char* name) const {
    return reinterpret_cast<Function>(FindLibrarySymbol(library_, name));
  }

  TLibraryHandle library_;
  const char* (*calls_)() = nullptr;
  void (*clear_)() = nullptr;
  const unsigned char* (*image_)() = nullptr;
  unsigned (*imageSize_)() = nullptr;
  void (*note_)(const char*) = nullptr;
  void (*setViewport_)(int, int, int, int) = nullptr;
};

// A window that notes, among the GL calls, what the renderer asks of it.
class RecordingTarget : public TGLTarget {
 public:
  explicit RecordingTarget(const FakeGLLibrary& gl) : gl_(gl) {}
  void* DeviceContext() override {
    gl_.Note("GetDC");
    return &visual_;
  }
  void ChoosePixelFormat() override { gl_.Note("ChoosePixelFormat"); }
  void* Visual() override { return &visual_; }
  unsigned long Drawable() override { return 7; }
  void SwapBuffers() override { gl_.Note("SwapBuffers"); }

 private:
  const FakeGLLibrary& gl_;
  int visual_ = 0;
};
