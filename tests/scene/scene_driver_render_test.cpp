// The scene driver with a window that records what it is asked to do, and
// the recording GL library under its renderer.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Ascii.h"
#include "core/Settings.h"
#include "files/ResourceLookup.h"
#include "fixtures/SceneFixture.h"
#include "model/Model3do.h"
#include "model/Rotation.h"
#include "render/FakeGLLibrary.h"
#include "scene/SceneDriver.h"
#include "writers/GobWriter.h"
#include "writers/MatWriter.h"
#include "writers/ModelTextWriter.h"

namespace {

// Where the last pose placed vertex 0 of the model's first mesh, up the Z
// axis: in the flat look a tick poses the nodes, and the renderer places
// each mesh's vertices by its placement (its turn and offset).
double PlacedHeight(const T3DO& model) {
  const T3DOMesh& mesh = *model.Meshes.GetItem(0);
  const TVertex& v = *mesh.Vertices().GetItem(0);
  double x = v.X, y = v.Y, z = v.Z;
  ApplyMatrix(mesh.PoseTurn, x, y, z);
  return z + mesh.PoseOffset.Z;
}

// A model whose one vertex lies 2.2 from the origin, and animations of it.
class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetOpenGLLibraryNames(FAKE_GL, FAKE_GLU);
    ASSERT_TRUE(LoadOpenGL());
    ASSERT_TRUE(gl_.Loaded());
    gl_.SetViewport(0, 0, 800, 600);
    window_.makeTarget = [this] { return std::make_unique<RecordingTarget>(gl_); };
  }

  // The game folder's archive with the given members; the settings point at it.
  void MakeGame(const std::vector<GobMember>& members) { scene_.MakeGame(members); }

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

  // Another character of one node of its own name with its own material,
  // and a loop for it; the cast index pairs them by that name alone. A
  // parent out of the hierarchy reads well but cannot be posed.
  static GobMember Character(const std::string& member, const std::string& node, const std::string& material,
                             int parent = -1) {
    Model3do model;
    model.Materials = {material};
    model.Meshes = {{"shell", {"1 0 0", "0 0 1", "0 1 0"}, {"0 0"}, {"0 0x0000 4 3 3 0.0 3 0,0 1,0 2,0"}}};
    model.Nodes = {{node, 0, parent}};
    return {member, Build3do(model)};
  }
  static GobMember Loop(const std::string& member, const std::string& node, int frames, int firstEntry = 0) {
    Animation animation;
    animation.Frames = frames;
    animation.Tracks = {{node, {{firstEntry, "0 0 0 0 0 0", "0 0 0.1 0 0 0"}}}};
    return {member, BuildKey(animation)};
  }
  static GobMember Material(const std::string& name, std::uint32_t fill) {
    return {"mat\\" + name, BuildColourMat(fill)};
  }
  // The member of the archive a path names.
  static std::string Member(const std::string& path) { return path.substr(path.find('>') + 1); }
  // Ticks once a frame is painted until the cast index is complete: a tick
  // indexes for a slice of time, which a loaded machine may spend on less.
  static bool TickUntilIndexed(TScreenForm& form) {
    for (int tick = 0; tick < 100; ++tick) {
      form.OnTimer();
      if (form.Tour().Builder() && form.Tour().Builder()->Done()) return true;
    }
    return false;
  }

  FakeGLLibrary gl_{FAKE_GL};
  SceneFixture scene_;
  const TempDir& dir_ = scene_.dir;
  RecordingSaverWindow& window_ = scene_.window;
};

TEST_F(SceneTest, ShowLoadsTheSceneAndTicksLoopTheAnimation) {
  MakeGame({Model(), Fall(30)});
  TScreenForm form = scene_.Scene();
  form.OnShow();
  EXPECT_EQ(window_.Take(), "CreateGLTarget Invalidate ");  // the model's load asks for the first paint
  ASSERT_TRUE(form.Renderer() && form.Shown().Model() && form.Shown().Animation());
  EXPECT_EQ(form.Shown().ModelRoot(), "");  // a model inside an archive
  EXPECT_EQ(form.Renderer()->Textures.size(), 1u);
  EXPECT_NEAR(form.Shown().DistanceTenths(), 25.0, 1e-6);
  EXPECT_NEAR(form.Renderer()->CameraPos.Y, 2.5, 1e-6);  // pitch 0, yaw 0: on +Y
  EXPECT_EQ(form.Clock().CurrentFrame(), 0);
  EXPECT_EQ(form.Clock().LastFrame(), 29);

  std::vector<int> frames;
  for (int tick = 0; tick < 31; ++tick) {
    form.OnTimer();
    frames.push_back(form.Clock().CurrentFrame());
    EXPECT_EQ(window_.Take(), "Invalidate ");
  }
  EXPECT_EQ(frames.front(), 1);
  EXPECT_EQ(frames[28], 29);
  EXPECT_EQ(frames[29], 0);
  EXPECT_EQ(frames[30], 1);
  // The frame's pose reached the vertices: the node rises 0.1 a frame.
  EXPECT_NEAR(PlacedHeight(*form.Shown().Model()), 0.1, 1e-9);
}

TEST_F(SceneTest, TheCameraTumblesADegreeATick) {
  MakeGame({Model(), Fall(30)});
  TScreenForm form = scene_.Scene();
  form.OnShow();
  for (int tick = 0; tick < 90; ++tick) form.OnTimer();
  EXPECT_EQ(form.Clock().PitchTicks(), 90);
  EXPECT_EQ(form.Clock().YawTicks(), 90);
  // From below: pitch 90 puts the camera on -Z whatever the yaw.
  EXPECT_NEAR(form.Renderer()->CameraPos.X, 0, 1e-9);
  EXPECT_NEAR(form.Renderer()->CameraPos.Y, 0, 1e-9);
  EXPECT_NEAR(form.Renderer()->CameraPos.Z, -2.5, 1e-6);
  for (int tick = 90; tick < 360; ++tick) form.OnTimer();
  EXPECT_NEAR(form.Renderer()->CameraPos.X, 0, 1e-9);
  EXPECT_NEAR(form.Renderer()->CameraPos.Y, 2.5, 1e-6);
  EXPECT_NEAR(form.Renderer()->CameraPos.Z, 0, 1e-9);
}

TEST_F(SceneTest, WithoutFramesOrAnimationTheFrameStaysZero) {
  for (const bool withAnimation : {true, false}) {
    SCOPED_TRACE(withAnimation);
    if (withAnimation) {
      MakeGame({Model(), Fall(0)});
    } else {
      MakeGame({Model()});
    }
    TScreenForm form = scene_.Scene();
    form.OnShow();
    for (int tick = 0; tick < 3; ++tick) {
      form.OnTimer();
      EXPECT_EQ(form.Clock().CurrentFrame(), 0);
    }
    // No animation: FormShow ended with the error of its load, the model
    // turning in its rest pose all the same.
    EXPECT_NE(window_.Take().find("ShowError(") != std::string::npos, withAnimation);
    EXPECT_TRUE(form.Shown().Model());
    CloseAllContainers();
  }
}

TEST_F(SceneTest, AMissingArchiveClosesTheSaverFirstThenReports) {
  scene_.settings.GameDir = dir_.Path("nothing here");
  TScreenForm form = scene_.Scene();
  form.OnShow();
  EXPECT_EQ(window_.Take(), "Running(0) ShowCursor(1) Close CreateGLTarget ShowError(" + scene_.settings.GameGobPath() + " not found) ");
  EXPECT_FALSE(form.Shown().Model());
  EXPECT_FALSE(form.Shown().Animation());
}

TEST_F(SceneTest, AModelThatCannotBeOpenedLeavesAnEmptyFrame) {
  MakeGame({Fall(30)});  // the archive lacks the model
  TScreenForm form = scene_.Scene();
  form.OnShow();
  const std::string calls = window_.Take();
  EXPECT_EQ(calls.find("CreateGLTarget ShowError("), 0u) << calls;
  EXPECT_FALSE(form.Shown().Model());
  EXPECT_FALSE(form.Shown().Animation());  // FormShow ended before the animation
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
  TScreenForm form = scene_.Scene();
  form.OnShow();
  // Frame 0 at load fails (reported), then frame 1 fails, then frame 2 poses.
  EXPECT_EQ(window_.Take(), "CreateGLTarget Invalidate ShowError(KEY Entry Index is out of bounds: -1) ");
  form.OnTimer();
  EXPECT_EQ(window_.Take(), "ShowError(KEY Entry Index is out of bounds: -1) ");  // no paint asked for
  EXPECT_EQ(form.Clock().PitchTicks(), 1);
  form.OnTimer();
  EXPECT_EQ(window_.Take(), "Invalidate ");
  EXPECT_EQ(form.Clock().CurrentFrame(), 2);
}

TEST_F(SceneTest, WhileAnErrorBoxIsUpTicksAndPaintsWait) {
  MakeGame({Model(), Fall(30, 29)});  // every frame before 29 fails
  TScreenForm form = scene_.Scene();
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
  EXPECT_EQ(form.Clock().PitchTicks(), 1);
  EXPECT_EQ(form.Clock().CurrentFrame(), 1);
  window_.duringError = nullptr;
}

TEST_F(SceneTest, ResizeOnlyWhileShowingAndKeysCloseEveryTime) {
  MakeGame({Model(), Fall(30)});
  TScreenForm form = scene_.Scene();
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
  EXPECT_NEAR(form.Renderer()->AspectFactor, 85.0 * 1024 / 768, 1e-12);

  form.OnKey();
  form.OnKey();
  EXPECT_EQ(window_.Take(), "Running(0) ShowCursor(1) Close Running(0) ShowCursor(1) Close ");
}

// The tour moves on at the first end of a loop once the character has been
// on the screen for 100 ticks, or at 600 ticks whatever the loop: Ky's fall
// of each length here, then the probe's 40 frames (ends of loops at 40, 80,
// 120 ticks).
TEST_F(SceneTest, TheTourMovesOnAfterALoopBetweenTenSecondsAndAMinute) {
  struct Case {
    int frames;
    int firstMove;  // the tick on which the probe comes on
  } const cases[] = {
      {30, 120}, {100, 100}, {7, 105}, {99, 198}, {1000, 600}, {1, 100}, {0, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    MakeGame({Model(), Fall(c.frames), Character("3do\\probe.3do", "P_SHELL", "probe.mat"),
              Loop("3do\\key\\probehover.key", "P_SHELL", 40)});
    scene_.settings.TourCast = true;
    TScreenForm form = scene_.Scene();
    form.OnShow();
    form.OnPaint();
    window_.Take();
    std::vector<int> moves;
    std::string shown = form.Shown().ModelPath();
    for (int tick = 1; tick <= c.firstMove + 120; ++tick) {
      form.OnTimer();
      if (form.Shown().ModelPath() != shown) moves.push_back(tick);
      shown = form.Shown().ModelPath();
    }
    EXPECT_EQ(moves, (std::vector<int>{c.firstMove, c.firstMove + 120}));
    EXPECT_EQ(Member(form.Shown().ModelPath()), "3do\\ky.3do");  // back to Ky, the other of the two
    EXPECT_EQ(window_.Take().find("ShowError"), std::string::npos);
    CloseAllContainers();
  }
}

// The tour, three characters strong: each comes on once before any comes
// back, with its own animation, its textures replacing the last one's.
TEST_F(SceneTest, TheTourShowsEachCharacterOnceAndReleasesTheLastOnesTextures) {
  MakeGame({Model(), Fall(10), Material("skin.mat", 97), Character("3do\\probe.3do", "P_SHELL", "probe.mat"),
            Loop("3do\\key\\probehover.key", "P_SHELL", 10), Material("probe.mat", 140),
            Character("3do\\drone.3do", "D_CORE", "drone.mat"), Loop("3do\\key\\droneturn.key", "D_CORE", 10),
            Loop("3do\\key\\dronedip.key", "D_CORE", 10), Material("drone.mat", 41)});
  scene_.settings.TourCast = true;
  std::uint32_t draws = 5;
  TScreenForm form = scene_.Scene();
  form.Tour().Order().SetChooser([&](std::size_t count) { return std::size_t(draws++ % count); });
  form.OnShow();
  form.OnPaint();
  std::vector<std::string> shown = {Member(form.Shown().ModelPath())};
  for (int stop = 1; stop < 9; ++stop) {
    SCOPED_TRACE(stop);
    const GLuint before = form.Renderer()->Textures.at(0).second->TextureName;
    ASSERT_NE(before, 0u);
    gl_.Clear();
    for (int tick = 0; tick < 100; ++tick) form.OnTimer();  // ten frames, ten loops
    const std::string member = Member(form.Shown().ModelPath());
    shown.push_back(member);
    const std::string name = member.substr(4, member.size() - 8);  // "3do\\NAME.3do"
    EXPECT_EQ(form.Shown().Model()->FileName, form.Shown().ModelPath());
    EXPECT_EQ(Member(form.Shown().AnimationPath()).rfind("3do\\key\\" + (name == "ky" ? "kyfall" : name), 0), 0u)
        << form.Shown().AnimationPath();
    ASSERT_EQ(form.Renderer()->Textures.size(), 1u);
    EXPECT_EQ(form.Renderer()->Textures[0].first, UpperCaseASCII((name == "ky" ? "skin" : name) + ".mat"));
    EXPECT_NE(gl_.Calls().find("glDeleteTextures(1," + std::to_string(before) + ")"), std::string::npos);
    EXPECT_NE(form.Renderer()->Textures[0].second->TextureName, 0u);
  }
  for (std::size_t round = 0; round < shown.size(); round += 3) {
    EXPECT_EQ(std::set<std::string>(shown.begin() + std::ptrdiff_t(round), shown.begin() + std::ptrdiff_t(round) + 3),
              (std::set<std::string>{"3do\\ky.3do", "3do\\probe.3do", "3do\\drone.3do"}))
        << "round " << round / 3;
  }
  EXPECT_EQ(window_.Take().find("ShowError"), std::string::npos);
}

// An animation that fails on its first frame is in the index (which reads
// names, not poses): the tour passes over it without a word, shows the next,
// and does not offer it again. A model taken out of the archive after the
// index was built (the game's data changed while the saver ran) is not
// offered either: the archive's change has the cast indexed again first.
TEST_F(SceneTest, TheTourPassesOverWhatFailsToLoad) {
  std::vector<GobMember> members = {
      Model(), Fall(10), Character("3do\\limp.3do", "L_BODY", "l.mat"), Loop("3do\\key\\limpwalk.key", "L_BODY", 10, 2),
      Character("3do\\probe.3do", "P_SHELL", "p.mat"), Loop("3do\\key\\probehover.key", "P_SHELL", 10),
      Character("3do\\moved.3do", "M_BODY", "m.mat"), Loop("3do\\key\\movedwalk.key", "M_BODY", 10)};
  MakeGame(members);
  scene_.settings.TourCast = true;
  TScreenForm form = scene_.Scene();
  form.Tour().Order().SetChooser([](std::size_t) { return std::size_t(0); });  // the first by name: limp, then moved
  form.OnShow();
  form.OnPaint();
  ASSERT_TRUE(TickUntilIndexed(form));
  std::vector<std::string> listed;
  for (const TCastModel& character : form.Tour().Builder()->Index().Characters) listed.push_back(Member(character.Path));
  EXPECT_EQ(listed, (std::vector<std::string>{"3do\\ky.3do", "3do\\limp.3do", "3do\\moved.3do", "3do\\probe.3do"}));
  members.pop_back();
  members.pop_back();
  members.push_back(Loop("3do\\key\\movedwalk.key", "M_BODY", 10));
  dir_.Write("game/Resource/Res2.gob", BuildGob(members));
  window_.Take();

  std::vector<std::string> shown;
  for (int tick = 0; tick < 500 && shown.size() < 4; ++tick) {
    const std::string before = form.Shown().ModelPath();
    form.OnTimer();
    if (form.Shown().ModelPath() != before) shown.push_back(Member(form.Shown().ModelPath()));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"3do\\probe.3do", "3do\\ky.3do", "3do\\probe.3do", "3do\\ky.3do"}));
  EXPECT_EQ(window_.Take().find("ShowError"), std::string::npos);
}

// The game's data changes while the tour runs: the folder is taken away, the
// archive is cut (inside its directory, inside a character's data, to
// nothing), or another archive takes its place. The saver goes on with what
// it has: no error, no end, always a character with its meshes on the
// screen; the tour shows only what loads whole from the data as it is now.
// Once the data is back as it was, the tour finds all of its cast again.
TEST_F(SceneTest, TheTourGoesOnWhileTheGameDataChangesAndFindsItAgain) {
  const std::vector<GobMember> members = {
      Model(), Fall(10), Material("skin.mat", 97),
      Character("3do\\probe.3do", "P_SHELL", "probe.mat"), Loop("3do\\key\\probehover.key", "P_SHELL", 10),
      Material("probe.mat", 140),
      Character("3do\\drone.3do", "D_CORE", "drone.mat"), Loop("3do\\key\\droneturn.key", "D_CORE", 10),
      Material("drone.mat", 41)};
  const std::string original = BuildGob(members);
  const std::string other = BuildGob({Character("3do\\newcomer.3do", "N_BODY", "new.mat"),
                                      Loop("3do\\key\\newcomerwalk.key", "N_BODY", 12), Material("new.mat", 12)});
  ASSERT_NE(other.size(), original.size());  // a change the archive's size shows at once
  const std::string folder = dir_.Path("game"), away = dir_.Path("game.away");
  const auto cut = [this](std::size_t size) {
    return [this, size] { std::filesystem::resize_file(dir_.Path("game/Resource/Res2.gob"), size); };
  };
  const auto write = [this](std::string bytes) {
    return [this, bytes] { dir_.Write("game/Resource/Res2.gob", bytes); };
  };
  const std::set<std::string> all = {"3do\\ky.3do", "3do\\probe.3do", "3do\\drone.3do"};

  struct Case {
    const char* label;
    std::function<void()> change, undo;
    std::set<std::string> during;  // who comes on the screen meanwhile (Ky is on it at the change)
  } const cases[] = {
      {"the game folder renamed away", [&] { std::filesystem::rename(folder, away); },
       [&] { std::filesystem::rename(away, folder); }, {"3do\\ky.3do"}},
      {"cut inside the directory", cut(16 + 3 * 136 + 10), write(original), {"3do\\ky.3do"}},
      {"cut inside the drone's model", cut(static_cast<std::size_t>(GobMemberOffset(members, 6)) + 8), write(original),
       {"3do\\ky.3do", "3do\\probe.3do"}},
      {"cut to nothing", cut(0), write(original), {"3do\\ky.3do"}},
      {"replaced by another archive", write(other), write(original), {"3do\\ky.3do", "3do\\newcomer.3do"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    MakeGame(members);
    scene_.settings.TourCast = true;
    TScreenForm form = scene_.Scene();
    std::size_t draws = 0;
    form.Tour().Order().SetChooser([&](std::size_t count) { return draws++ % count; });
    form.OnShow();
    form.OnPaint();
    ASSERT_TRUE(TickUntilIndexed(form));
    window_.Take();

    // Ticks until `enough` says so or `limit` have passed; who came on the screen.
    const auto run = [&](int limit, const std::function<bool(const std::set<std::string>&)>& enough) {
      std::set<std::string> shown = {Member(form.Shown().ModelPath())};
      for (int tick = 0; tick < limit && !enough(shown); ++tick) {
        form.OnTimer();
        EXPECT_TRUE(form.Shown().Model() && form.Shown().Model()->Meshes.Count() > 0) << "tick " << tick;
        shown.insert(Member(form.Shown().ModelPath()));
      }
      gl_.Clear();
      form.OnPaint();
      EXPECT_NE(gl_.Calls().find("glPushMatrix glMultMatrixd("), std::string::npos);  // a mesh drawn
      const std::string calls = window_.Take();
      EXPECT_EQ(calls.find("ShowError"), std::string::npos) << calls;
      EXPECT_EQ(calls.find("Close"), std::string::npos);
      return shown;
    };
    const auto never = [](const std::set<std::string>&) { return false; };
    c.change();
    // Five times the least a character stays: the tour tries to move on
    // several times while the data is changed.
    EXPECT_EQ(run(5 * kTourLeastTicks, never), c.during);
    c.undo();
    std::set<std::string> back = all;  // and the one on the screen now
    back.insert(Member(form.Shown().ModelPath()));
    EXPECT_EQ(run(20 * kTourLeastTicks, [&](const std::set<std::string>& shown) { return shown == back; }), back);
    CloseAllContainers();
  }
}

// The index is built only once a frame is on the screen, and only for the
// tour: without it the saver reads nothing more than it always did.
TEST_F(SceneTest, TheCastIsIndexedAfterTheFirstFrameAndOnlyForTheTour) {
  for (const bool tour : {false, true}) {
    SCOPED_TRACE(tour);
    MakeGame({Model(), Fall(30), Character("3do\\probe.3do", "P_SHELL", "probe.mat"),
              Loop("3do\\key\\probehover.key", "P_SHELL", 40)});
    scene_.settings.TourCast = tour;
    TScreenForm form = scene_.Scene();
    form.OnShow();
    for (int tick = 0; tick < 3; ++tick) form.OnTimer();
    EXPECT_FALSE(form.Tour().Builder());  // no frame painted yet
    form.OnPaint();
    form.OnTimer();
    EXPECT_EQ(static_cast<bool>(form.Tour().Builder()), tour);
    for (int tick = 0; tick < 700; ++tick) form.OnTimer();
    EXPECT_EQ(Member(form.Shown().ModelPath()) == "3do\\ky.3do", !tour);
    CloseAllContainers();
  }
}

// The stored character and animation: shown when the game's archive holds
// both, or else the expansion's (its characters are stored by member name
// too; the game's wins a name both hold); when neither holds both, the
// default pair instead, without a word; when both are there but do not
// play, the error as for the default pair.
TEST_F(SceneTest, AStoredPairTheArchiveNoLongerHoldsGivesWayToTheDefault) {
  struct Case {
    const char* character;
    const char* animation;
    const char* shownModel;
    const char* shownAnimation;
    const char* calls;
    bool fromExpansion = false;
  } const cases[] = {
      {"3do\\lamp.3do", "3do\\key\\lampsway.key", "3do\\lamp.3do", "3do\\key\\lampsway.key",
       "CreateGLTarget Invalidate ", true},
      // Each archive holds one of the two: the default.
      {"3do\\lamp.3do", "3do\\key\\probelimp.key", "3do\\ky.3do", "3do\\key\\kyfall.key",
       "CreateGLTarget Invalidate ", false},
      {"3do\\probe.3do", "3do\\key\\probehover.key", "3do\\probe.3do", "3do\\key\\probehover.key",
       "CreateGLTarget Invalidate "},
      {"3DO\\PROBE.3DO", "3do\\key\\probehover.key", "3DO\\PROBE.3DO", "3do\\key\\probehover.key",
       "CreateGLTarget Invalidate "},
      {"3do\\gone.3do", "3do\\key\\probehover.key", "3do\\ky.3do", "3do\\key\\kyfall.key",
       "CreateGLTarget Invalidate "},
      {"3do\\probe.3do", "3do\\key\\gone.key", "3do\\ky.3do", "3do\\key\\kyfall.key",
       "CreateGLTarget Invalidate "},
      {"3do\\ky.3do", "3do\\key\\gone.key", "3do\\ky.3do", "3do\\key\\kyfall.key",
       "CreateGLTarget Invalidate "},
      {"3do\\probe.3do", "3do\\key\\probelimp.key", "3do\\probe.3do", "3do\\key\\probelimp.key",
       "CreateGLTarget Invalidate ShowError(KEY Entry Index is out of bounds: -1) "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.character) + " " + c.animation);
    MakeGame({Model(), Fall(30), Character("3do\\probe.3do", "P_SHELL", "probe.mat"),
              Loop("3do\\key\\probehover.key", "P_SHELL", 40), Loop("3do\\key\\probelimp.key", "P_SHELL", 40, 2)});
    // The expansion's archive: a lamp of its own, and a probe of the same
    // name as the game's that never shows.
    scene_.settings.ExpansionDir = scene_.dir.MakeFolder("mots");
    scene_.settings.HasExpansion = true;
    scene_.dir.Write("mots/Resource/JKMRES.GOO",
                     BuildGob({Character("3do\\lamp.3do", "L_BODY", "lamp.mat"), Loop("3do\\key\\lampsway.key", "L_BODY", 20),
                               Character("3do\\probe.3do", "P_SHELL", "probe.mat"),
                               Loop("3do\\key\\probehover.key", "P_SHELL", 40)}));
    scene_.settings.CharacterMember = c.character;
    scene_.settings.AnimationMember = c.animation;
    TScreenForm form = scene_.Scene();
    form.OnShow();
    EXPECT_EQ(window_.Take(), c.calls);
    ASSERT_TRUE(form.Shown().Model() && form.Shown().Animation());
    EXPECT_EQ(Member(form.Shown().ModelPath()), c.shownModel);
    EXPECT_EQ(Member(form.Shown().AnimationPath()), c.shownAnimation);
    const std::string archive = c.fromExpansion ? scene_.settings.ExpansionGobPath() : scene_.settings.GameGobPath();
    EXPECT_EQ(form.Shown().ModelPath(), archive + ">" + c.shownModel);
    EXPECT_EQ(form.Shown().AnimationPath(), archive + ">" + c.shownAnimation);
    EXPECT_EQ(form.Shown().Model()->FileName, form.Shown().ModelPath());
    // The setting stays as it was: the pair may be back another day.
    EXPECT_EQ(form.Settings().CharacterMember, c.character);
    CloseAllContainers();
  }
}

}  // namespace

// The configuration dialog's preview: the pair it is given and nothing else,
// the tour left alone whatever the settings say; a pair that does not load
// raises and leaves the screen as it was; an empty one leaves the frame empty.
TEST_F(SceneTest, APinnedPairPlaysAloneAndAFailedOneKeepsTheScreen) {
  MakeGame({Model(), Fall(10), Material("skin.mat", 97), Character("3do\\probe.3do", "P_SHELL", "probe.mat"),
            Loop("3do\\key\\probehover.key", "P_SHELL", 10), Loop("3do\\key\\limp.key", "P_SHELL", 10, 2)});
  scene_.settings.TourCast = true;
  const std::string gob = scene_.settings.GameGobPath() + ">";
  TScreenForm form = scene_.Scene();
  form.PinPair(gob + "3do\\probe.3do", gob + "3do\\key\\probehover.key");  // before the window shows
  form.OnShow();
  form.OnPaint();
  EXPECT_EQ(Member(form.Shown().ModelPath()), "3do\\probe.3do");
  for (int tick = 0; tick < 700; ++tick) form.OnTimer();
  EXPECT_FALSE(form.Tour().Builder());
  EXPECT_EQ(Member(form.Shown().ModelPath()), "3do\\probe.3do");

  form.PinPair(gob + "3do\\ky.3do", gob + "3do\\key\\kyfall.key");
  EXPECT_EQ(Member(form.Shown().AnimationPath()), "3do\\key\\kyfall.key");
  EXPECT_EQ(form.Clock().CurrentFrame(), 0);
  EXPECT_EQ(form.Renderer()->Textures.at(0).first, "SKIN.MAT");

  const struct {
    const char* model;
    const char* animation;
  } failing[] = {{"3do\\gone.3do", "3do\\key\\kyfall.key"}, {"3do\\probe.3do", "3do\\key\\limp.key"}};
  for (const auto& pair : failing) {
    SCOPED_TRACE(pair.model);
    EXPECT_THROW(form.PinPair(gob + pair.model, gob + pair.animation), Exception);
    EXPECT_EQ(Member(form.Shown().ModelPath()), "3do\\ky.3do");
    EXPECT_EQ(form.Shown().Model()->FileName, form.Shown().ModelPath());
    EXPECT_EQ(form.Renderer()->Textures.at(0).first, "SKIN.MAT");
  }

  form.PinPair("", "");
  EXPECT_FALSE(form.Shown().Model());
  form.OnPaint();
  form.OnTimer();
  EXPECT_EQ(window_.Take().find("ShowError"), std::string::npos);
}

// A window over two monitors: every paint draws the character in each; a
// monitor unplugged since is followed on the next paint.
TEST_F(SceneTest, AWindowOverTwoMonitorsIsPaintedInEach) {
  MakeGame({Model(), Fall(10)});
  window_.bounds = {0, 0, 3200, 1080};
  window_.monitors = {{0, 0, 1280, 1024}, {1280, 0, 1920, 1080}};
  TScreenForm form = scene_.Scene();
  form.OnShow();
  gl_.Clear();
  form.OnPaint();
  const std::string calls = gl_.Calls();
  EXPECT_NE(calls.find("glViewport(0,56,1280,1024)"), std::string::npos) << calls;
  EXPECT_NE(calls.find("glViewport(1280,0,1920,1080)"), std::string::npos) << calls;
  EXPECT_EQ(calls.find("glCallList(1)"), std::string::npos);

  window_.monitors.clear();
  gl_.Clear();
  form.OnPaint();
  EXPECT_EQ(gl_.Calls().find("glViewport"), std::string::npos);
  EXPECT_NE(gl_.Calls().find("glCallList(1)"), std::string::npos);
}

TEST(SmoothPace, OneTickARefreshWhereTheSwapWaitsElseSixtyASecond) {
  const struct {
    double refresh;
    bool swapWaits;
    long long micros;
  } cases[] = {
      {144, true, 6944}, {59.94, true, 16683}, {60, false, 16667}, {144, false, 16667},
      {0, true, 16667} /* not known */, {1, true, 16667}, {1000, true, 16667} /* not real */,
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SmoothTickInterval(c.refresh, c.swapWaits).count(), c.micros) << c.refresh << " " << c.swapWaits;
  }
  TKEYFile animation;
  for (const auto& [fps, played] : {std::pair{15, 15.0}, {30, 30.0}, {1, 1.0}, {0, 15.0}, {-4, 15.0}, {5000, 15.0}}) {
    animation.Fps = fps;
    EXPECT_EQ(SmoothFramesPerSecond(animation), played) << fps;
  }
}

// The body's node rises 0.1 a frame, at 16 frames a second: a quarter of a
// frame is 1/64 s, and every position below is exact.
TEST_F(SceneTest, SmoothMotionPlaysBetweenFramesAndWrapsWithoutAJump) {
  Animation fall;
  fall.Frames = 30;
  fall.Fps = 16;
  fall.Tracks = {{"K_BODY", {{0, "0 0 0 0 0 0", "0 0 0.1 0 0 0"}}}};
  MakeGame({Model(), {"3do\\key\\kyfall.key", BuildKey(fall)}});
  scene_.settings.Smooth = true;
  window_.refreshRate = 75;
  TScreenForm form = scene_.Scene();
  form.OnShow();
  // The recording library offers no swap control: sixty a second.
  EXPECT_EQ(window_.Take(), "CreateGLTarget SetTickInterval(16667) Invalidate ");
  const auto height = [&] { return PlacedHeight(*form.Shown().Model()); };
  const double quarter = 1.0 / 64;
  form.SmoothStep(quarter);
  EXPECT_EQ(window_.Take(), "Invalidate ");
  EXPECT_EQ(form.Clock().CurrentFrame(), 0);
  EXPECT_NEAR(height(), 0.025, 1e-9);
  form.SmoothStep(quarter);
  EXPECT_NEAR(height(), 0.05, 1e-9);
  for (int step = 0; step < 6; ++step) form.SmoothStep(quarter);
  EXPECT_EQ(form.Clock().CurrentFrame(), 2);
  EXPECT_NEAR(height(), 0.2, 1e-9);

  // On over the loop's end in eighths of a frame: from frame 29's 2.9 the
  // body comes down to frame 0's 0 within the one frame after the last,
  // and no step moves it further than an eighth of that way.
  for (int step = 0; step < 26 * 4 + 3; ++step) form.SmoothStep(quarter);
  EXPECT_EQ(form.Clock().FramePosition(), 28.75);
  std::vector<double> heights;
  for (int step = 0; step < 10; ++step) {
    form.SmoothStep(quarter / 2);
    heights.push_back(height());
  }
  const double expected[] = {2.8875, 2.9, 2.5375, 2.175, 1.8125, 1.45, 1.0875, 0.725, 0.3625, 0};
  for (std::size_t i = 0; i < heights.size(); ++i) EXPECT_NEAR(heights[i], expected[i], 1e-9) << i;
  EXPECT_EQ(form.Clock().FramePosition(), 0);
  EXPECT_EQ(form.Clock().CurrentFrame(), 0);

  // The camera turns 10 degrees a second, and a long pause moves the scene
  // on by a quarter of a second only.
  const double degrees = form.Clock().CameraDegrees();
  form.SmoothStep(5);
  EXPECT_NEAR(form.Clock().CameraDegrees(), degrees + 2.5, 1e-9);
  EXPECT_EQ(form.Clock().FramePosition(), 4);
  EXPECT_EQ(form.Clock().PitchTicks(), 0);
}

TEST_F(SceneTest, SmoothMotionStepsTheTourEveryHundredMilliseconds) {
  MakeGame({Model(), Fall(30)});
  scene_.settings.Smooth = true;
  scene_.settings.TourCast = true;
  TScreenForm form = scene_.Scene();
  form.OnShow();
  for (int step = 0; step < 64; ++step) form.SmoothStep(1.0 / 64);  // one second
  EXPECT_NEAR(form.Tour().TicksShown(), 10, 1);
  for (int step = 0; step < 10; ++step) form.SmoothStep(1);  // a quarter of a second each
  EXPECT_NEAR(form.Tour().TicksShown(), 20, 1) << "one tour step a tick at most";
}

// A dark screen (the display powered down, the window covered) costs no
// drawing: ticks move the clock, the camera and the animation on, five
// 100 ms steps a tick of half a second, and nothing is posed, painted or
// swapped; when the screen comes back, on a tick (the display's power read
// again) or on a paint (the window shown again), the frame the clock has
// come to is drawn at once, and the ticks come every 100 ms again.
TEST_F(SceneTest, WhileTheScreenIsDarkTheClockGoesOnAndNothingIsDrawn) {
  const auto height = [](TScreenForm& form) { return PlacedHeight(*form.Shown().Model()); };
  for (const bool backOnATick : {true, false}) {
    SCOPED_TRACE(backOnATick ? "back on a tick" : "back on a paint");
    MakeGame({Model(), Fall(30)});
    TScreenForm form = scene_.Scene();
    form.OnShow();
    form.OnPaint();
    window_.Take();

    window_.display.dark = true;
    gl_.Clear();
    for (int tick = 0; tick < 15; ++tick) {
      form.OnTimer();
      form.OnPaint();  // a paint the window asked for all the same
    }
    EXPECT_TRUE(form.Dark());
    EXPECT_EQ(gl_.Calls(), "");  // not a GL call, not a swap
    // The tick that found the screen dark had come at the old pace and
    // posed its step; the other 14 came every half a second, 5 steps each.
    EXPECT_EQ(window_.Take(), "Invalidate SetTickInterval(500000) ");
    EXPECT_EQ(form.Clock().PitchTicks(), 71);
    EXPECT_EQ(form.Clock().CurrentFrame(), 11);

    window_.display.dark = false;
    int step = 71;
    if (backOnATick) {
      form.OnTimer();
      step += 5;
      EXPECT_EQ(window_.Take(), "SetTickInterval(100000) Invalidate ");
    }
    gl_.Clear();
    form.OnPaint();
    EXPECT_FALSE(form.Dark());
    const std::string calls = gl_.Calls();
    EXPECT_NE(calls.find("glDrawArrays("), std::string::npos) << calls;
    EXPECT_NE(calls.find("SwapBuffers"), std::string::npos);
    // The pose and the camera of the clock's frame, not of the last one drawn.
    EXPECT_NEAR(height(form), 0.1 * (step % 30), 1e-9);
    EXPECT_EQ(form.Renderer()->ViewPitch, step);
    if (!backOnATick) EXPECT_EQ(window_.Take(), "SetTickInterval(100000) Invalidate ");
    CloseAllContainers();
  }
}

// Smooth motion's ticks come once a refresh only while they can be seen
// and the mains pay for them: on battery (still drawn) the window ticks
// every 100 ms, in the dark (not drawn) every quarter of a second, and at
// its own pace again once both are over. The 100 ms ticks stay on battery
// and come every half a second in the dark. The state is read after a
// tick's work: the tick that finds it changed has done its step at the old.
TEST_F(SceneTest, TheTicksComeLessOftenOnBatteryAndInTheDark) {
  struct Case {
    const char* name;
    bool smooth;
    bool dark;
    bool onBattery;
    const char* slower;  // the window's calls as the state comes
    const char* back;    // and as it goes
    bool drawn;          // a paint meanwhile draws
  };
  const Case cases[] = {
      {"smooth, on battery", true, false, true, "Invalidate SetTickInterval(100000) ",
       "Invalidate SetTickInterval(16667) ", true},
      {"smooth, dark", true, true, false, "Invalidate SetTickInterval(250000) ", "SetTickInterval(16667) Invalidate ",
       false},
      {"smooth, dark on battery", true, true, true, "Invalidate SetTickInterval(250000) ",
       "SetTickInterval(16667) Invalidate ", false},
      {"ticks, on battery", false, false, true, "Invalidate ", "Invalidate ", true},
      {"ticks, dark", false, true, false, "Invalidate SetTickInterval(500000) ", "SetTickInterval(100000) Invalidate ",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeGame({Model(), Fall(30)});
    scene_.settings.Smooth = c.smooth;
    TScreenForm form = scene_.Scene();
    form.OnShow();
    window_.Take();
    window_.display.dark = c.dark;
    window_.display.onBattery = c.onBattery;
    form.OnTimer();
    EXPECT_EQ(window_.Take(), c.slower);
    form.OnTimer();  // asked again: no change, no call
    EXPECT_EQ(window_.Take(), c.dark ? "" : "Invalidate ");
    gl_.Clear();
    form.OnPaint();
    EXPECT_EQ(gl_.Calls().find("SwapBuffers") != std::string::npos, c.drawn) << gl_.Calls();

    window_.display.dark = false;
    window_.display.onBattery = false;
    form.OnTimer();
    EXPECT_EQ(window_.Take(), c.back);
    CloseAllContainers();
    scene_.settings.Smooth = false;
  }
}

// A saver that starts on a dark screen or on battery starts at the slow
// pace; one on mains on a lit screen at the display's.
TEST_F(SceneTest, SmoothMotionStartsAtThePaceTheDisplayAllows) {
  struct Case {
    bool dark;
    bool onBattery;
    const char* shown;
  };
  const Case cases[] = {
      {false, false, "CreateGLTarget SetTickInterval(16667) Invalidate "},
      {false, true, "CreateGLTarget SetTickInterval(100000) Invalidate "},
      {true, false, "CreateGLTarget SetTickInterval(250000) Invalidate "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "dark " << c.dark << ", on battery " << c.onBattery);
    MakeGame({Model(), Fall(30)});
    scene_.settings.Smooth = true;
    window_.display.dark = c.dark;
    window_.display.onBattery = c.onBattery;
    TScreenForm form = scene_.Scene();
    form.OnShow();
    EXPECT_EQ(window_.Take(), c.shown);
    CloseAllContainers();
  }
}

// The tour counts its ticks in the dark but loads no character there (a
// load makes textures): the next one comes on the first tick after the one
// that finds the screen back.
TEST_F(SceneTest, InTheDarkTheTourWaitsForTheScreenToLoadTheNextCharacter) {
  MakeGame({Model(), Fall(30), Character("3do\\probe.3do", "P_SHELL", "probe.mat"),
            Loop("3do\\key\\probehover.key", "P_SHELL", 40), Material("probe.mat", 140)});
  scene_.settings.TourCast = true;
  TScreenForm form = scene_.Scene();
  form.OnShow();
  form.OnPaint();
  ASSERT_TRUE(TickUntilIndexed(form));
  const std::string first = form.Shown().ModelPath();

  window_.display.dark = true;
  gl_.Clear();
  for (int tick = 0; tick < 700; ++tick) form.OnTimer();  // past the minute a character stays at most
  EXPECT_EQ(gl_.Calls(), "");
  EXPECT_EQ(form.Shown().ModelPath(), first);

  window_.display.dark = false;
  form.OnTimer();
  EXPECT_EQ(form.Shown().ModelPath(), first);
  form.OnTimer();
  EXPECT_EQ(Member(form.Shown().ModelPath()), "3do\\probe.3do");
  EXPECT_EQ(window_.Take().find("ShowError"), std::string::npos);
}
