// The saver showing a level instead of the character, drawn on the recording
// OpenGL library: which level comes first, what gives way to the character,
// the flight's steps on the 100 ms tick, and the tour of the levels.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "fixtures/SceneFixture.h"
#include "level/LevelIndex.h"
#include "render/FakeGLLibrary.h"
#include "scene/LevelScene.h"
#include "scene/SceneDriver.h"
#include "writers/GobWriter.h"
#include "writers/LevelTextWriter.h"
#include "writers/ModelTextWriter.h"

namespace {

// A game folder whose archive holds the default character (so that the
// character scene has its pair), and whose Episode folder holds an add-on
// GOB of levels: good ones of one box (whose start faces yaw 90) and one
// that is no level.
class LevelSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetOpenGLLibraryNames(FAKE_GL, FAKE_GLU);
    ASSERT_TRUE(LoadOpenGL());
    gl_.SetViewport(0, 0, 800, 600);
    window_.makeTarget = [this] { return std::make_unique<RecordingTarget>(gl_); };
    Model3do ky;
    ky.Meshes = {{"body", {"0 0 0", "0 0 1", "0 1 0"}, {"0 0"}, {"0 0x0000 4 3 3 0.0 3 0,0 1,0 2,0"}}};
    ky.Nodes = {{"K_BODY", 0, -1}};
    Animation fall;
    fall.Frames = 10;
    fall.Tracks = {{"K_BODY", {{0, "0 0 0 0 0 0", "0 0 0.1 0 0 0"}}}};
    Model3do wee = ky;  // a tenth of its size: it fits in a box's corner
    wee.Meshes[0].Vertices = {"0 0 0", "0 0 0.1", "0 0.1 0"};
    scene_.MakeGame({{"3do\\ky.3do", Build3do(ky)}, {"3do\\wee.3do", Build3do(wee)}, {"3do\\key\\kyfall.key", BuildKey(fall)}});
    const std::string box = BuildJkl(BoxRowLevel(1));
    scene_.dir.Write("game/Episode/pack.gob", BuildGob({{"episode.jk", "\"Pack\"\n"},
                                                                 {"jkl\\a.jkl", box},
                                                                 {"jkl\\b.jkl", "SECTION: GEORESOURCE\nWorld vertices 1\n0: x y z\n"},
                                                                 {"jkl\\c.jkl", box}}));
    pack_ = EpisodeFolder(scene_.settings.GameDir) + "pack.gob";  // as the index spells it
  }

  std::string Level(const std::string& name) const { return pack_ + ">jkl\\" + name; }

  FakeGLLibrary gl_{FAKE_GL};
  SceneFixture scene_;
  RecordingSaverWindow& window_ = scene_.window;
  std::string pack_;
};

TEST_F(LevelSceneTest, TheStoredLevelIsShownAndFlownOnEveryTick) {
  scene_.settings.Scene = TSceneKind::Level;
  scene_.settings.Level = Level("c.jkl");
  TScreenForm form = scene_.Scene();
  form.OnShow();
  ASSERT_TRUE(form.Level());
  EXPECT_EQ(form.Level()->LevelPath(), Level("c.jkl"));
  EXPECT_FALSE(form.Shown().Model());  // no character read
  gl_.Clear();
  form.OnPaint();
  EXPECT_NE(gl_.Calls().find("glCallList"), std::string::npos);
  // A box without a way out: the camera stays at the start and looks round,
  // ten degrees a second, a tenth of it a tick.
  const double yaw = form.Level()->Flight()->Camera().Yaw;
  EXPECT_EQ(yaw, 90);
  for (int tick = 0; tick < 10; ++tick) form.OnTimer();
  EXPECT_NEAR(form.Level()->Flight()->Camera().Yaw, yaw + 10, 1e-9);
  EXPECT_EQ(window_.Take().find("ShowError"), std::string::npos);
}

TEST_F(LevelSceneTest, WhatIsShownFirst) {
  const struct {
    const char* label;
    TSceneKind scene;
    std::string level;
    std::string shown;  // empty: the character
  } cases[] = {
      {"no level stored: the first the index lists", TSceneKind::Level, "", Level("a.jkl")},
      {"the tour from the stored level", TSceneKind::Levels, Level("c.jkl"), Level("c.jkl")},
      {"a stored level that is gone: the character", TSceneKind::Level, Level("gone.jkl"), ""},
      {"a stored level that cannot be read: the character", TSceneKind::Levels, Level("b.jkl"), ""},
      {"the character scene", TSceneKind::Character, Level("a.jkl"), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    scene_.settings.Scene = c.scene;
    scene_.settings.Level = c.level;
    TScreenForm form = scene_.Scene();
    form.OnShow();
    if (c.shown.empty()) {
      EXPECT_FALSE(form.Level());
      EXPECT_TRUE(form.Shown().Model());
    } else {
      ASSERT_TRUE(form.Level());
      EXPECT_EQ(form.Level()->LevelPath(), c.shown);
    }
    EXPECT_EQ(window_.Take().find("ShowError"), std::string::npos);
  }
}

// LevelSeconds of ticks on each level, then the next the index lists: one
// that cannot be read is passed over in silence, and after the last the
// first comes again.
TEST_F(LevelSceneTest, TheTourPutsTheNextLevelOnOnceItsTimeIsUp) {
  scene_.settings.Scene = TSceneKind::Levels;
  scene_.settings.Level = Level("a.jkl");
  scene_.settings.LevelSeconds = 30;
  TScreenForm form = scene_.Scene();
  form.OnShow();
  form.OnPaint();
  std::vector<std::string> shown = {form.Level()->LevelPath()};
  const int ticks = 30 * 10;
  for (int tick = 0; tick < 2 * ticks + 20; ++tick) {
    form.OnTimer();
    if (form.Level()->LevelPath() != shown.back()) shown.push_back(form.Level()->LevelPath());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{Level("a.jkl"), Level("c.jkl"), Level("a.jkl")}));
  EXPECT_EQ(window_.Take().find("ShowError"), std::string::npos);
}

// A window over two monitors: the level's view is drawn in each.
TEST_F(LevelSceneTest, AWindowOverTwoMonitorsShowsTheFlightInEach) {
  scene_.settings.Scene = TSceneKind::Level;
  scene_.settings.Level = Level("a.jkl");
  window_.bounds = {0, 0, 3200, 1080};
  window_.monitors = {{0, 0, 1280, 1024}, {1280, 0, 1920, 1080}};
  TScreenForm form = scene_.Scene();
  form.OnShow();
  ASSERT_TRUE(form.Level());
  gl_.Clear();
  form.OnPaint();
  const std::string calls = gl_.Calls();
  const std::size_t first = calls.find("glViewport(0,56,1280,1024)");
  const std::size_t second = calls.find("glViewport(1280,0,1920,1080)");
  ASSERT_NE(first, std::string::npos) << calls;
  ASSERT_NE(second, std::string::npos) << calls;
  // The level's surfaces in each.
  EXPECT_LT(calls.find("glDrawArrays(", first), second);
  EXPECT_NE(calls.find("glDrawArrays(", second), std::string::npos);
}

// With LevelCharacter on, the settings' character stands at the first player
// start, playing its animation a frame a tick, and the flight looks at it
// from the middle of the start's sector for a while, where that middle is
// far enough from it; otherwise the flight begins at the start as without.
TEST_F(LevelSceneTest, TheCharacterStandsAtTheStartAndTheFlightLooksAtItFirst) {
  JklLevel text = BoxRowLevel(1);
  text.Sectors[0].Extra = {"CENTER 0.5 0.9 0.5"};
  const std::string level = scene_.dir.Write("middle.jkl", BuildJkl(text));
  const struct {
    const char* label;
    bool wanted;
    const char* character;
    bool stands;
    double yaw, pitch;  // the flight's first view
  } cases[] = {
      {"not asked for", false, "3do\\wee.3do", false, 90, 0},
      {"looked at from the sector's middle", true, "3do\\wee.3do", true, 180, -45},
      {"too big to be seen whole from the middle: from the start", true, "3do\\ky.3do", true, 90, 0},
      {"a character that cannot be read: none", true, "3do\\gone.3do", false, 90, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    scene_.settings.Scene = TSceneKind::Level;
    scene_.settings.Level = level;
    scene_.settings.LevelCharacter = c.wanted;
    scene_.settings.CharacterMember = c.character;
    TScreenForm form = scene_.Scene();
    form.OnShow();
    ASSERT_TRUE(form.Level());
    const TLevelScene& shown = *form.Level();
    EXPECT_EQ(shown.LevelPath(), level);
    EXPECT_EQ(shown.Character() != nullptr, c.stands);
    EXPECT_NEAR(std::remainder(shown.Flight()->Camera().Yaw - c.yaw, 360.0), 0, 1e-9);
    EXPECT_NEAR(shown.Flight()->Camera().Pitch, c.pitch, 1e-9);
    if (shown.Character()) {
      const TLevelVector& at = shown.Character()->Placement().Position;
      EXPECT_EQ(at.X, 0.5);
      EXPECT_EQ(at.Y, 0.5);
      EXPECT_EQ(at.Z, 0.1);
      EXPECT_EQ(shown.Character()->Light(), 0.5f);  // the sector's ambient light
      form.OnPaint();
      for (int tick = 0; tick < 3; ++tick) form.OnTimer();
      EXPECT_EQ(shown.Character()->Frame(), 3);
    }
    EXPECT_EQ(window_.Take().find("ShowError"), std::string::npos);
  }
}

// The character in the level is drawn in the look the scene draws in: flat
// in its sector's grey light (no colour of a corner's own), or lit corner
// by corner in the game's look; the stored look, or the one the dialog's
// preview was told since (SetLook), which puts the pinned level on again in
// it.
TEST_F(LevelSceneTest, TheCharacterInTheLevelIsDrawnInTheSceneLook) {
  JklLevel text = BoxRowLevel(1);
  text.Sectors[0].Extra = {"CENTER 0.5 0.9 0.5"};  // looked at from there, far enough to be drawn
  const std::string level = scene_.dir.Write("middle.jkl", BuildJkl(text));
  const struct {
    const char* label;
    TLook stored;
    std::optional<TLook> preview;  // set on the preview of the level, once it shows
    bool lit;
  } cases[] = {
      {"stored flat", TLook::Flat, std::nullopt, false},
      {"stored in the game's look", TLook::Game, std::nullopt, true},
      {"the preview told the game's look", TLook::Flat, TLook::Game, true},
      {"the preview told the flat look", TLook::Game, TLook::Flat, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    scene_.settings.Scene = TSceneKind::Level;
    scene_.settings.Level = level;
    scene_.settings.LevelCharacter = true;
    scene_.settings.CharacterMember = "3do\\wee.3do";
    scene_.settings.Look = c.stored;
    TScreenForm form = scene_.Scene();
    if (c.preview) form.PinLevel(level, scene_.settings.GameDir);
    form.OnShow();
    if (c.preview) form.SetLook(*c.preview);
    ASSERT_TRUE(form.Level());
    ASSERT_TRUE(form.Level()->Character());
    gl_.Clear();
    form.OnPaint();
    EXPECT_EQ(gl_.Calls().find("glColor4f") != std::string::npos, c.lit);
    EXPECT_EQ(window_.Take().find("ShowError"), std::string::npos);
  }
}

// The configuration dialog's preview of a level: the level pinned flies
// alone, whatever the settings' scene says, and the settings stay as they
// were; a level that cannot be read leaves an empty frame, without an
// error; a pair pinned takes the level off.
TEST_F(LevelSceneTest, APinnedLevelFliesAloneUntilAPairIsPinned) {
  scene_.settings.Scene = TSceneKind::Levels;
  scene_.settings.Level = Level("a.jkl");
  scene_.settings.LevelSeconds = 1;
  const TSettings made = scene_.settings;
  const std::string gob = made.GameGobPath() + ">";
  TScreenForm form = scene_.Scene();
  form.PinLevel(Level("c.jkl"), made.GameDir);  // before the window shows
  form.OnShow();
  ASSERT_TRUE(form.Level());
  EXPECT_EQ(form.Level()->LevelPath(), Level("c.jkl"));
  gl_.Clear();
  form.OnPaint();
  EXPECT_NE(gl_.Calls().find("glCallList"), std::string::npos);
  // Three seconds, past LevelSeconds: the same level, flown on.
  const double yaw = form.Level()->Flight()->Camera().Yaw;
  for (int tick = 0; tick < 30; ++tick) form.OnTimer();
  EXPECT_EQ(form.Level()->LevelPath(), Level("c.jkl"));
  EXPECT_NEAR(form.Level()->Flight()->Camera().Yaw, yaw + 30, 1e-9);
  EXPECT_EQ(form.Settings().Level, made.Level);
  EXPECT_EQ(form.Settings().Scene, TSceneKind::Levels);
  // Flown from the game folder it was pinned with.
  const TSettings flown = form.Pinned().LevelSettings(TSettings{});
  EXPECT_EQ(flown.GameDir, made.GameDir);
  EXPECT_EQ(flown.Level, Level("c.jkl"));
  EXPECT_EQ(flown.Scene, TSceneKind::Level);

  form.PinPair(gob + "3do\\ky.3do", gob + "3do\\key\\kyfall.key");
  EXPECT_FALSE(form.Level());
  EXPECT_TRUE(form.Shown().Model());

  for (const std::string& unreadable : {Level("b.jkl"), Level("gone.jkl"), std::string()}) {
    SCOPED_TRACE(unreadable);
    form.PinLevel(Level("a.jkl"), made.GameDir);
    ASSERT_TRUE(form.Level());
    EXPECT_NO_THROW(form.PinLevel(unreadable, made.GameDir));
    EXPECT_FALSE(form.Level());
    EXPECT_FALSE(form.Shown().Model());
    form.OnPaint();
    form.OnTimer();
    EXPECT_FALSE(form.Level());
  }
  EXPECT_EQ(window_.Take().find("ShowError"), std::string::npos);
}

}  // namespace
