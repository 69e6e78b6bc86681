#pragma once
// The saver's scene: the game's character playing its animation in a loop
// while the camera tumbles around it, one step every tick of the window's
// 100 ms timer. TScreenForm is the portable part of the saver window: each
// platform's window turns its events into these handlers.

#include <cstdint>
#include <memory>
#include <string>

#include "anim/KeyAnimation.h"
#include "model/Model3do.h"
#include "platform/SaverWindow.h"
#include "render/Renderer.h"

class TScreenForm : public TSaverWindowEvents {
 public:
  explicit TScreenForm(TSaverWindow& window) : window_(window) {}

  // Ends the saver: the system is told no saver runs, the cursor is shown
  // again, and the window is asked to close. May run more than once.
  void CloseSaver();

  // Creates the renderer on the window and loads the scene; when the game's
  // archive is missing, CloseSaver runs first (and the model's load then
  // fails with the archive's path).
  void FormShow();
  // Replaces the model, sets ModelRootDir, fits the renderer to it and
  // places the camera.
  void LoadModel(const std::string& path);
  // Replaces the animation and shows its frame 0.
  void LoadAnimation(const std::string& path);
  void ApplyCurrentFrame();
  // Poses the model, moves the camera and asks for a paint.
  void UpdateScene();
  // One step: both camera angles by one degree, the next frame (wrapping to
  // 0 after the last), the pose and the camera.
  void AnimationTimerTimer();
  // Draws one frame; without a model, an empty black one. Nothing without a
  // renderer (OpenGL could not be set up): the window stays black.
  void FormPaint();
  // Fits the view to the window; nothing before the window shows, or
  // without a renderer.
  void FormResize();

  // The window's events. An error that leaves a handler is shown in the
  // standard error box and the saver goes on; ticks, paints and resizes
  // that arrive while the box is up are passed over. A key ends the saver.
  void OnShow() override;
  void OnResize() override;
  void OnPaint() override;
  void OnTimer() override;
  void OnKey() override;

  std::unique_ptr<TOGLRenderer> Renderer;
  std::unique_ptr<T3DO> Model;
  std::unique_ptr<TKEYFile> Animation;
  std::int32_t PitchTicks = 0;
  std::int32_t YawTicks = 0;
  double DistanceTenths = 0;
  std::int32_t CurrentFrame = 0;
  std::int32_t LastFrame = 0;

 private:
  template <typename Handler>
  void Guarded(Handler handler);

  TSaverWindow& window_;
  bool showingError_ = false;
};
