// The scene driver with a window that records what it is asked to do, and
// the recording GL library under its renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GlobalVars.h"
#include "files/ResourceLookup.h"
#include "fixtures/TempDir.h"
#include "render/FakeGLLibrary.h"
#include "scene/SceneDriver.h"
#include "writers/GobWriter.h"
#include "writers/ModelTextWriter.h"

namespace {

class RecordingWindow : public TSaverWindow {
 public:
  explicit RecordingWindow(const FakeGLLibrary& gl) : gl_(gl) {}
  std::unique_ptr<TGLTarget> CreateGLTarget() override {
    Record("CreateGLTarget");
    return std::make_unique<RecordingTarget>(gl_);
  }
  bool Showing() const override { return showing; }
  TWindowBounds Bounds() const override { return bounds; }
  void Invalidate() override { Record("Invalidate"); }
  void SetScreenSaverRunning(bool running) override { Record(running ? "Running(1)" : "Running(0)"); }
  void ShowCursor(bool show) override { Record(show ? "ShowCursor(1)" : "ShowCursor(0)"); }
  void Close() override { Record("Close"); }
  void ShowError(const std::string& message) override {
    Record("ShowError(" + message + ")");
    if (duringError) duringError();  // what an error box's own message loop may deliver
  }

  std::string Take() {
    std::string taken;
    taken.swap(calls);
    return taken;
  }

  bool showing = true;
  TWindowBounds bounds;
  std::function<void()> duringError;
  std::string calls;

 private:
  void Record(const std::string& call) { calls += call + " "; }
  const FakeGLLibrary& gl_;
};

// A model whose one vertex lies 2.2 from the origin, and animations of it.
class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetOpenGLLibraryNames(FAKE_GL, FAKE_GLU);
    ASSERT_TRUE(LoadOpenGL());
    ASSERT_TRUE(gl_.Loaded());
    gl_.SetViewport(0, 0, 800, 600);
    GlobalVarsStartup();
    CloseAllContainers();
    OglPRenderStartup();
  }
  void TearDown() override {
    CloseAllContainers();
    GlobalVarsShutdown();
  }

  // The game folder's archive with the given members; the settings point at it.
  void MakeGame(std::vector<GobMember> members) {
    GameDir = dir_.MakeFolder("game");
    RebuildGamePaths();
    dir_.Write("game/Resource/Res2.gob", BuildGob(members));
  }
  static GobMember Model() {
    Model3do model;
    model.Materials = {"skin.mat"};
    model.Meshes = {{"body", {"2.2 0 0", "0 0 1", "0 1 0"}, {"0 0"}, {"0 0x0000 4 3 3 0.0 3 0,0 1,0 2,0"}}};
    model.Nodes = {{"K_BODY", 0, -1}};
    return {"3do\\ky.3do", Build3do(model)};
  }
  static GobMember Fall(int frames, int firstEntry = 0) {
    Animation animation;
    animation.Frames = frames;
    animation.Tracks = {{"K_BODY", {{firstEntry, "0 0 0 0 0 0", "0 0 0.1 0 0 0"}}}};
    return {"3do\\key\\kyfall.key", BuildKey(animation)};
  }

  TempDir dir_;
  FakeGLLibrary gl_{FAKE_GL};
  RecordingWindow window_{gl_};
};

TEST_F(SceneTest, ShowLoadsTheSceneAndTicksLoopTheAnimation) {
  MakeGame({Model(), Fall(30)});
  TScreenForm form(window_);
  form.OnShow();
  EXPECT_EQ(window_.Take(), "CreateGLTarget Invalidate ");  // the model's load asks for the first paint
  ASSERT_TRUE(form.Renderer && form.Model && form.Animation);
  EXPECT_EQ(ModelRootDir, "");  // a model inside an archive
  EXPECT_EQ(form.Renderer->Textures.size(), 1u);
  EXPECT_NEAR(form.DistanceTenths, 25.0, 1e-6);
  EXPECT_NEAR(form.Renderer->CameraPos.Y, 2.5, 1e-6);  // pitch 0, yaw 0: on +Y
  EXPECT_EQ(form.CurrentFrame, 0);
  EXPECT_EQ(form.LastFrame, 29);

  std::vector<int> frames;
  for (int tick = 0; tick < 31; ++tick) {
    form.OnTimer();
    frames.push_back(form.CurrentFrame);
    EXPECT_EQ(window_.Take(), "Invalidate ");
  }
  EXPECT_EQ(frames.front(), 1);
  EXPECT_EQ(frames[28], 29);
  EXPECT_EQ(frames[29], 0);
  EXPECT_EQ(frames[30], 1);
  // The frame's pose reached the vertices: the node rises 0.1 a frame.
  EXPECT_NEAR(form.Model->Meshes.GetItem(0)->Vertices().GetItem(0)->TZ, 0.1, 1e-9);
}

TEST_F(SceneTest, TheCameraTumblesADegreeATick) {
  MakeGame({Model(), Fall(30)});
  TScreenForm form(window_);
  form.OnShow();
  for (int tick = 0; tick < 90; ++tick) form.OnTimer();
  EXPECT_EQ(form.PitchTicks, 90);
  EXPECT_EQ(form.YawTicks, 90);
  // From below: pitch 90 puts the camera on -Z whatever the yaw.
  EXPECT_NEAR(form.Renderer->CameraPos.X, 0, 1e-9);
  EXPECT_NEAR(form.Renderer->CameraPos.Y, 0, 1e-9);
  EXPECT_NEAR(form.Renderer->CameraPos.Z, -2.5, 1e-6);
  for (int tick = 90; tick < 360; ++tick) form.OnTimer();
  EXPECT_NEAR(form.Renderer->CameraPos.X, 0, 1e-9);
  EXPECT_NEAR(form.Renderer->CameraPos.Y, 2.5, 1e-6);
  EXPECT_NEAR(form.Renderer->CameraPos.Z, 0, 1e-9);
}

TEST_F(SceneTest, WithoutFramesOrAnimationTheFrameStaysZero) {
  for (const bool withAnimation : {true, false}) {
    SCOPED_TRACE(withAnimation);
    if (withAnimation) {
      MakeGame({Model(), Fall(0)});
    } else {
      MakeGame({Model()});
    }
    TScreenForm form(window_);
    form.OnShow();
    for (int tick = 0; tick < 3; ++tick) {
      form.OnTimer();
      EXPECT_EQ(form.CurrentFrame, 0);
    }
    // No animation: FormShow ended with the error of its load, the model
    // turning in its rest pose all the same.
    EXPECT_NE(window_.Take().find("ShowError(") != std::string::npos, withAnimation);
    EXPECT_TRUE(form.Model);
    CloseAllContainers();
  }
}

TEST_F(SceneTest, AMissingArchiveClosesTheSaverFirstThenReports) {
  GameDir = dir_.Path("nothing here");
  RebuildGamePaths();
  TScreenForm form(window_);
  form.OnShow();
  EXPECT_EQ(window_.Take(), "Running(0) ShowCursor(1) Close CreateGLTarget ShowError(" + GameGobPath + " not found) ");
  EXPECT_FALSE(form.Model);
  EXPECT_FALSE(form.Animation);
}

TEST_F(SceneTest, AModelThatCannotBeOpenedLeavesAnEmptyFrame) {
  MakeGame({Fall(30)});  // the archive lacks the model
  TScreenForm form(window_);
  form.OnShow();
  const std::string calls = window_.Take();
  EXPECT_EQ(calls.find("CreateGLTarget ShowError("), 0u) << calls;
  EXPECT_FALSE(form.Model);
  EXPECT_FALSE(form.Animation);  // FormShow ended before the animation
  gl_.Clear();
  form.OnPaint();
  const std::string frame = gl_.Calls();
  EXPECT_NE(frame.find("glCallList(1)"), std::string::npos);
  EXPECT_EQ(frame.find("glBegin"), std::string::npos);
  EXPECT_NE(frame.find("glFinish SwapBuffers"), std::string::npos);
  form.OnTimer();  // ticks go on without a model: nothing to pose, no paint asked for
  EXPECT_EQ(window_.Take(), "");
}

TEST_F(SceneTest, AnErrorInATickEndsThatTickOnly) {
  MakeGame({Model(), Fall(30, 2)});  // no entry before frame 2
  TScreenForm form(window_);
  form.OnShow();
  // Frame 0 at load fails (reported), then frame 1 fails, then frame 2 poses.
  EXPECT_EQ(window_.Take(), "CreateGLTarget Invalidate ShowError(KEY Entry Index is out of bounds: -1) ");
  form.OnTimer();
  EXPECT_EQ(window_.Take(), "ShowError(KEY Entry Index is out of bounds: -1) ");  // no paint asked for
  EXPECT_EQ(form.PitchTicks, 1);
  form.OnTimer();
  EXPECT_EQ(window_.Take(), "Invalidate ");
  EXPECT_EQ(form.CurrentFrame, 2);
}

TEST_F(SceneTest, WhileAnErrorBoxIsUpTicksAndPaintsWait) {
  MakeGame({Model(), Fall(30, 29)});  // every frame before 29 fails
  TScreenForm form(window_);
  form.OnShow();
  window_.Take();
  // The box's own loop delivers more ticks and a paint: none opens a box
  // over the first, and the scene does not move under it.
  window_.duringError = [&] {
    form.OnTimer();
    form.OnTimer();
    form.OnPaint();
  };
  form.OnTimer();
  EXPECT_EQ(window_.Take(), "ShowError(KEY Entry Index is out of bounds: -1) ");
  EXPECT_EQ(form.PitchTicks, 1);
  EXPECT_EQ(form.CurrentFrame, 1);
  window_.duringError = nullptr;
}

TEST_F(SceneTest, ResizeOnlyWhileShowingAndKeysCloseEveryTime) {
  MakeGame({Model(), Fall(30)});
  TScreenForm form(window_);
  window_.showing = false;
  form.OnResize();  // before the window shows: no renderer yet, nothing touched
  form.OnPaint();
  EXPECT_EQ(window_.Take(), "");
  form.OnShow();
  window_.Take();
  gl_.Clear();
  form.OnResize();  // still not showing
  EXPECT_EQ(gl_.Calls(), "");

  window_.showing = true;
  window_.bounds.Width = 1024;
  window_.bounds.Height = 768;
  form.OnResize();
  EXPECT_EQ(gl_.Calls().find("glViewport(0,0,1024,768) glGetIntegerv(2978) glNewList(1,4864)"), 0u) << gl_.Calls();
  EXPECT_NEAR(form.Renderer->AspectFactor, 85.0 * 1024 / 768, 1e-12);

  form.OnKey();
  form.OnKey();
  EXPECT_EQ(window_.Take(), "Running(0) ShowCursor(1) Close Running(0) ShowCursor(1) Close ");
}

}  // namespace
