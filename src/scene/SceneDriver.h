#pragma once
// The saver's scene: the game's character playing its animation in a loop
// while the camera tumbles around it, one step every tick of the window's
// 100 ms timer. TScreenForm is the portable part of the saver window: each
// platform's window turns its events into these handlers.
//
// With Smooth on, the window ticks once a frame of the display instead (at
// its refresh rate where the buffer swap waits for it, else 60 times a
// second); each tick moves the scene on by the time that passed: the
// animation at its own frames a second, posed between its frames, and the
// camera at the same 10 degrees a second as the 100 ms steps.
//
// With TourCast on, the saver tours the cast: the stored character comes
// first, as without it; once its first frame is on the screen the cast index
// is built a slice a tick (never delaying a frame, and without threads), and
// then, after each full loop of the animation once the character has been
// on the screen for kTourLeastTicks, or after kTourMostTicks whatever the
// loop, another character comes on with one of its animations (TCastTour).
// A model or animation of the tour that cannot be loaded is passed over in
// silence, and the tour goes on. When the game's data changes on disk while
// the saver runs (the folder taken away or back, the archive cut, replaced
// or restored), the cast is indexed again before the tour moves on, so that
// it tours what is there now.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "anim/KeyAnimation.h"
#include "core/Settings.h"
#include "model/Model3do.h"
#include "platform/SaverWindow.h"
#include "render/Renderer.h"
#include "scene/CastIndex.h"
#include "scene/CastTour.h"

// Ten seconds and a minute of the 100 ms timer.
inline constexpr std::int32_t kTourLeastTicks = 100;
inline constexpr std::int32_t kTourMostTicks = 600;
// The indexing a tick may do: a small part of the tick, so that the
// animation keeps its pace while the index is built.
inline constexpr std::chrono::milliseconds kCastSliceBudget{20};
// Smooth motion: the camera's turn, a tick's longest step (a longer pause,
// a slow paint or the machine asleep, moves the scene on by no more than
// this), the pace where the display's refresh is not known or not waited
// for, and the refresh rates taken as real.
inline constexpr double kCameraDegreesPerSecond = 10;
inline constexpr double kLongestSmoothStep = 0.25;
inline constexpr double kSmoothFallbackRate = 60;
inline constexpr double kLowestRefreshRate = 24;
inline constexpr double kHighestRefreshRate = 240;

// The pace of smooth ticks: one a refresh where the buffer swap waits for
// the display's refresh and its rate is known and real, else 60 a second.
std::chrono::microseconds SmoothTickInterval(double refreshRate, bool swapWaits);
// The frames a second an animation plays at smoothly: its own, where the
// header gives a rate it can mean (1 to 1000), else the game's usual 15.
double SmoothFramesPerSecond(const TKEYFile& animation);

class TScreenForm : public TSaverWindowEvents {
 public:
  // Shows what `settings` choose (a copy is kept).
  TScreenForm(TSaverWindow& window, TSettings settings) : window_(window), settings_(std::move(settings)) {}

  // Ends the saver: the system is told no saver runs, the cursor is shown
  // again, and the window is asked to close. May run more than once.
  void CloseSaver();

  // Creates the renderer on the window and loads the scene; when the game's
  // archive is missing, CloseSaver runs first (and the model's load then
  // fails with the archive's path). A stored character or animation
  // (CharacterMember, AnimationMember) that the archive no longer holds
  // gives way to the default pair, without a word.
  void FormShow();
  // Replaces the model, looks for its materials from its own folder (its
  // model root), fits the renderer to it and places the camera.
  void LoadModel(const std::string& path);
  // Replaces the animation and shows its frame 0.
  void LoadAnimation(const std::string& path);
  // Poses the model for CurrentFrame; with smooth motion, between it and
  // the frame after it, as far as FramePosition lies past it.
  void ApplyCurrentFrame();
  // Poses the model, moves the camera and asks for a paint.
  void UpdateScene();
  // One step: both camera angles by one degree, the next frame (wrapping to
  // 0 after the last), with TourCast a step of the tour (TourTick), the pose
  // and the camera.
  void AnimationTimerTimer();
  // Smooth motion's step: the scene moved on by `seconds` (at most
  // kLongestSmoothStep), the pose taken between the two frames it lies
  // between (after the last frame, between it and frame 0), and with
  // TourCast a step of the tour for every 100 ms that passed.
  void SmoothStep(double seconds);
  // The tour's part of a tick, `looped` when the animation has just come
  // back to its frame 0: counts the tick, builds a slice of the index once a
  // frame has been painted, and moves on when it is time (or, when the data
  // the index was built from changed, starts the index again).
  void TourTick(bool looped);
  // Shows the tour's next character (the first of the stops TCastTour offers
  // that loads); stays as it is when none does. Never raises.
  void MoveTourOn();
  // Plays this pair (container paths) and nothing else: no tour, and no
  // fallback to the default pair; the configuration dialog's preview of
  // what the user selected. Before the window shows it is what FormShow
  // loads. After, it replaces the pair on the screen once both have loaded
  // and posed, or raises and leaves the screen as it was. An empty model
  // path shows an empty black frame.
  void PinPair(const std::string& modelPath, const std::string& animationPath);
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
  // Smooth motion: where the animation is, in frames from frame 0
  // (CurrentFrame is its whole part), and the camera's angle in degrees,
  // both its pitch and its yaw.
  double FramePosition = 0;
  double CameraDegrees = 0;

  // The paths of the model and the animation on the screen, as loaded.
  std::string ShownModelPath;
  std::string ShownAnimationPath;
  // The tour: its order, the index it draws from (made after the first
  // paint), and the ticks the character on the screen has been there.
  TCastTour Tour;
  std::unique_ptr<TCastIndexBuilder> CastBuilder;
  std::int32_t TicksShown = 0;
  // The pair PinPair asked for last.
  std::string PinnedModelPath;
  std::string PinnedAnimationPath;

 private:
  template <typename Handler>
  void Guarded(Handler handler);
  // Loads the stop and puts it on the screen, or says why not to Tour.
  bool ShowTourStop(const TTourStop& stop);
  // What stopped a pair from coming on the screen.
  enum class TPairFailure { None, Model, Animation };
  // Loads the pair, poses it on every frame it may play, and puts it on the
  // screen with its textures; on failure the screen keeps what it had.
  TPairFailure ShowPair(const std::string& modelPath, const std::string& animationPath);

  // Smooth motion from here on: the window's pace and the swap's wait.
  void StartSmoothMotion();
  // The pose and camera of a tick, put on the screen; a tour's pair that
  // fails all the same is passed over.
  void ShowTickPose();
  // The camera where the angles put it, and a paint asked for.
  void MoveCamera();

  // The archives and loose folder the resources of the model on the screen
  // are looked for in.
  TResourcePaths ResourcePaths() const { return settings_.ResourcePaths(modelRootDir_); }

  TSaverWindow& window_;
  TSettings settings_;
  std::string modelRootDir_;  // the loose folder of the model on the screen; empty for none
  bool smooth_ = false;  // Smooth, as it was when the window showed
  std::chrono::steady_clock::time_point lastTick_;
  double tourSeconds_ = 0;       // time toward the tour's next 100 ms step
  bool loopedSinceTour_ = false; // the animation came round since that step
  bool showingError_ = false;
  bool painted_ = false;     // a frame has been drawn
  bool touring_ = false;     // the pair on the screen came from the tour
  bool tourStopped_ = false; // the index could not be built: the tour ends where it is
  bool pinned_ = false;      // PinPair: this pair only
};
