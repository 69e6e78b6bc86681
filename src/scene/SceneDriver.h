#pragma once
// The saver's scene: the game's character playing its animation in a loop
// while the camera tumbles around it, one step every tick of the window's
// 100 ms timer. TScreenForm is the portable part of the saver window: each
// platform's window turns its events into these handlers.
//
// It is made of four parts, each of its own: the clock (100 ms steps, or
// with Smooth on smooth motion at the display's refresh: SceneClock), the
// pair on the screen (ShownPair), the tour of the cast with TourCast on
// (SceneTour), and the configuration dialog's preview of one pair
// (PinnedPreview). The scene reads its settings from the value it is given.
// With Scene "level" or "levels", a flight through the game's levels
// (LevelScene) is shown instead of the character, on the same clock.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "core/Settings.h"
#include "platform/SaverWindow.h"
#include "render/Renderer.h"
#include "scene/CastIndex.h"
#include "scene/LevelScene.h"
#include "scene/PinnedPreview.h"
#include "scene/SceneClock.h"
#include "scene/SceneTour.h"
#include "scene/ShownPair.h"

class TScreenForm : public TSaverWindowEvents {
 public:
  TScreenForm(TSaverWindow& window, const TSettings& settings)
      : window_(window), settings_(settings), shown_(settings.ResourcePaths()) {}

  // Ends the saver: the system is told no saver runs, the cursor is shown
  // again, and the window is asked to close. May run more than once.
  void CloseSaver();

  // Creates the renderer on the window and loads the scene; when the game's
  // archive is missing, CloseSaver runs first (and the model's load then
  // fails with the archive's path). A stored character or animation
  // (CharacterMember, AnimationMember) that the archive no longer holds
  // gives way to the default pair, without a word.
  void FormShow();
  // Replaces the model, looks its materials up from its own folder, fits
  // the renderer to it and places the camera.
  void LoadModel(const std::string& path);
  // Replaces the animation and shows its frame 0.
  void LoadAnimation(const std::string& path);
  // Poses the model for the clock's frame; with smooth motion, between it
  // and the frame after it, as far as the clock lies past it.
  void ApplyCurrentFrame();
  // Poses the model, moves the camera and asks for a paint.
  void UpdateScene();
  // What the renderer draws from: each mesh's placement (the flat look's
  // lists) or every posed vertex (the game's look, or no renderer yet).
  TPoseDepth PoseDepth() const;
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
  // Draws from now on in this look (the character's textures loaded again,
  // through the game's colormap in the game's look); the dialog's preview
  // follows its choice so.
  void SetLook(TLook look);
  // Plays this pair (container paths) and nothing else (TPinnedPreview);
  // a level pinned before goes.
  void PinPair(const std::string& modelPath, const std::string& animationPath);
  // Flies through this level and nothing else (TPinnedPreview::PinLevel),
  // as the saver does with Scene "level", in place of the pair; the
  // settings stay as they were. A level that cannot be read, or an empty
  // path, leaves an empty black frame, as the dialog shows for a pair that
  // does not load. Never raises.
  void PinLevel(const std::string& path, const std::string& gameDir);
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

  // The renderer, once the window has shown (none where OpenGL could not be
  // set up), and the scene's parts.
  TOGLRenderer* Renderer() const { return renderer_.get(); }
  const TSettings& Settings() const { return settings_; }
  const TSceneClock& Clock() const { return clock_; }
  const TShownPair& Shown() const { return shown_; }
  TSceneTour& Tour() { return tour_; }
  const TSceneTour& Tour() const { return tour_; }
  const TPinnedPreview& Pinned() const { return pinned_; }
  // The level scene, while a level is shown.
  const TLevelScene* Level() const { return level_.get(); }
  // The look it draws in (the settings', until SetLook).
  TLook Look() const { return look_; }
  // Whether the screen was dark when last asked: nothing is painted then.
  bool Dark() const { return dark_; }

 private:
  template <typename Handler>
  void Guarded(Handler handler);
  // Puts a pair on the screen (TShownPair::Replace) and starts its
  // animation from frame 0.
  TPairFailure ShowPair(const std::string& modelPath, const std::string& animationPath);
  // The pinned pair or level on the screen, or an empty frame.
  void ShowPinned();
  // The pinned level on the screen, or an empty frame.
  void ShowPinnedLevel();
  // Whether the tour runs: TourCast, and no pair pinned.
  bool Touring() const;
  // Where the cast is looked for: the settings' archives, and the loose
  // folders under the model root.
  TCastSources CastSources() const;

  // Smooth motion from here on: the window's pace and the swap's wait.
  void StartSmoothMotion();
  // Asks the window's display state, after every tick (`painting` false)
  // and before every paint. While the screen is dark the clock goes on and
  // nothing is posed or painted; when it comes back the pose catches up and
  // a frame is asked for at once. The window's pace follows (TickPace).
  void FollowDisplay(bool painting);
  // The ticks' pace for the display's state: in the dark, one tick for
  // kDarkTickSteps 100 ms steps, or kDarkSmoothTickInterval with smooth
  // motion; smooth motion on battery, 100 ms; else its own, or 100 ms.
  std::chrono::microseconds TickPace() const;
  // The pose and camera of a tick, put on the screen; a tour's pair that
  // fails all the same is passed over.
  void ShowTickPose();
  // The camera where the angles put it, and a paint asked for.
  void MoveCamera();
  // The level scene, when the settings ask for one and a level can be read.
  bool ShowLevel();
  // A renderer on the window, drawing in the settings' look.
  std::unique_ptr<TOGLRenderer> NewRenderer();
  // The character's palette for the look.
  void UseLookPalette();
  // The settings a level scene is made with: `settings` in the look the
  // scene draws in now.
  TSettings InLook(TSettings settings) const;

  TSaverWindow& window_;
  const TSettings settings_;
  std::unique_ptr<TOGLRenderer> renderer_;
  TSceneClock clock_;
  TShownPair shown_;
  TSceneTour tour_;
  TPinnedPreview pinned_;
  std::unique_ptr<TLevelScene> level_;
  TLook look_ = settings_.Look;
  bool showingError_ = false;
  // The display as last asked (FollowDisplay): dark, on battery, a tick's
  // pose left undone in the dark; the pace the window ticks at (its own
  // 100 ms until told), and smooth motion's own (0 until it starts).
  bool dark_ = false;
  bool onBattery_ = false;
  bool poseOwed_ = false;
  std::chrono::microseconds pace_ = kTickInterval;
  std::chrono::microseconds smoothInterval_{0};
};
