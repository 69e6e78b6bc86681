#include "saver/LinuxCommandLine.h"

#include <gtest/gtest.h>

#include "saver/StartupSettings.h"

namespace {

std::string Joined(const std::vector<std::string>& args) {
  std::string text;
  for (const auto& arg : args) text += (text.empty() ? "" : " ") + ("[" + arg + "]");
  return text.empty() ? "(no arguments)" : text;
}

// Each command line through the Linux parser, then its Windows switches
// through ParseCommandLine as the program does, to what the program does.
TEST(LinuxCommandLine, ArgumentsChooseWhatTheProgramDoes) {
  using P = TSaverPlace;
  using A = TLinuxAction;
  const std::optional<std::string> none;
  struct Case {
    std::vector<std::string> args;
    const char* xscreensaverWindow;
    A action;
    P place;
    std::uintptr_t windowId;
    std::optional<std::string> gameDir;
    std::int32_t mode;
  } const cases[] = {
      // No option: the saver, full screen (there is no dialog to open).
      {{}, nullptr, A::RunSaver, P::FullScreen, 0, none, 1},
      {{"/s"}, nullptr, A::RunSaver, P::FullScreen, 0, none, 3},
      {{"-S"}, nullptr, A::RunSaver, P::FullScreen, 0, none, 3},
      {{"--window"}, nullptr, A::RunSaver, P::Window, 0, none, 1},
      {{"-window"}, nullptr, A::RunSaver, P::Window, 0, none, 1},
      // --root: XScreenSaver's window when it names one, else the root window.
      {{"--root"}, nullptr, A::RunSaver, P::GivenWindow, 0, none, 1},
      {{"-root"}, "0x2a00007", A::RunSaver, P::GivenWindow, 0x2a00007, none, 1},
      {{"--root"}, "44040199", A::RunSaver, P::GivenWindow, 44040199, none, 1},
      {{"--root"}, "not a window", A::RunSaver, P::GivenWindow, 0, none, 1},
      {{"--window-id", "0x400001"}, nullptr, A::RunSaver, P::GivenWindow, 0x400001, none, 1},
      {{"-window-id", "4194305"}, "0x99", A::RunSaver, P::GivenWindow, 4194305, none, 1},
      {{"--window-id=0X1F"}, nullptr, A::RunSaver, P::GivenWindow, 0x1f, none, 1},
      // The last place counts.
      {{"--root", "--window"}, nullptr, A::RunSaver, P::Window, 0, none, 1},
      {{"--window", "--window-id", "7"}, nullptr, A::RunSaver, P::GivenWindow, 7, none, 1},
      // --game-dir alone only stores the folder; with a place or /s the saver runs on it.
      {{"--game-dir", "/jk"}, nullptr, A::StoreSettings, P::FullScreen, 0, "/jk", 1},
      {{"-game-dir=/a b"}, nullptr, A::StoreSettings, P::FullScreen, 0, "/a b", 1},
      {{"--root", "--game-dir", "/jk"}, nullptr, A::RunSaver, P::GivenWindow, 0, "/jk", 1},
      {{"--game-dir", "/jk", "--window"}, nullptr, A::RunSaver, P::Window, 0, "/jk", 1},
      {{"/s", "--game-dir", "/jk"}, nullptr, A::RunSaver, P::FullScreen, 0, "/jk", 3},
      // The Windows switches keep their meaning.
      {{"/c"}, nullptr, A::ConfigureHelp, P::FullScreen, 0, none, 2},
      {{"-C"}, nullptr, A::ConfigureHelp, P::FullScreen, 0, none, 2},
      {{"/c:1234"}, nullptr, A::ConfigureHelp, P::FullScreen, 0, none, 2},
      {{"/c", "--game-dir", "/jk"}, nullptr, A::ConfigureHelp, P::FullScreen, 0, "/jk", 2},
      {{"/p", "1234"}, nullptr, A::Nothing, P::FullScreen, 0, none, 4},
      {{"-p", "1234"}, nullptr, A::Nothing, P::FullScreen, 0, none, 4},
      {{"/a", "99"}, nullptr, A::Nothing, P::FullScreen, 0, none, 5},
      {{"--game-dir", "/jk", "/P", "x"}, nullptr, A::Nothing, P::FullScreen, 0, "/jk", 4},
      // As on Windows, a preview request without its window runs the saver.
      {{"/p"}, nullptr, A::RunSaver, P::FullScreen, 0, none, 3},
      {{"--window", "/a"}, nullptr, A::RunSaver, P::Window, 0, none, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const TLinuxCommandLine line = ParseLinuxCommandLine(c.args, c.xscreensaverWindow);
    ASSERT_EQ(line.Parse, TLinuxCommandLine::TParse::Ok) << line.Error;
    EXPECT_EQ(line.Place, c.place);
    EXPECT_EQ(line.WindowId, c.windowId);
    EXPECT_EQ(line.GameDir, c.gameDir);
    const TCommandLine switches = ParseCommandLine(line.WindowsSwitches, [] { return TWindowHandle(0); });
    EXPECT_EQ(static_cast<std::int32_t>(switches.SaverMode), c.mode);
    EXPECT_EQ(LinuxActionFor(line, switches.SaverMode), c.action);
  }
}

// --expansion-dir stores the expansion's folder as --game-dir stores the
// game's: alone it only stores, with a place or /s the saver runs on it;
// the last one counts.
TEST(LinuxCommandLine, TheExpansionFolderIsSetAsTheGameFolderIs) {
  using A = TLinuxAction;
  struct Case {
    std::vector<std::string> args;
    A action;
    std::optional<std::string> expansionDir;
  } const cases[] = {
      {{"--expansion-dir", "/mots"}, A::StoreSettings, "/mots"},
      {{"-expansion-dir=/a b"}, A::StoreSettings, "/a b"},
      {{"--expansion-dir", "/one", "--expansion-dir", "/two"}, A::StoreSettings, "/two"},
      {{"--game-dir", "/jk", "--expansion-dir", "/mots"}, A::StoreSettings, "/mots"},
      {{"--root", "--expansion-dir", "/mots"}, A::RunSaver, "/mots"},
      {{"/s", "--expansion-dir", "/mots"}, A::RunSaver, "/mots"},
      {{"--window"}, A::RunSaver, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const TLinuxCommandLine line = ParseLinuxCommandLine(c.args, nullptr);
    ASSERT_EQ(line.Parse, TLinuxCommandLine::TParse::Ok) << line.Error;
    EXPECT_EQ(line.ExpansionDir, c.expansionDir);
    const TCommandLine switches = ParseCommandLine(line.WindowsSwitches, [] { return TWindowHandle(0); });
    EXPECT_EQ(LinuxActionFor(line, switches.SaverMode), c.action);
  }
}

TEST(LinuxCommandLine, HelpAndUsageErrors) {
  struct Case {
    std::vector<std::string> args;
    TLinuxCommandLine::TParse parse;
    const char* errorMentions;
  } const cases[] = {
      {{"--help"}, TLinuxCommandLine::TParse::Help, ""},
      {{"-help"}, TLinuxCommandLine::TParse::Help, ""},
      {{"-h"}, TLinuxCommandLine::TParse::Help, ""},
      {{"--window", "--help", "--bogus"}, TLinuxCommandLine::TParse::Help, ""},
      {{"--bogus"}, TLinuxCommandLine::TParse::UsageError, "--bogus"},
      {{"--fps"}, TLinuxCommandLine::TParse::UsageError, "--fps"},
      {{"/x"}, TLinuxCommandLine::TParse::UsageError, "/x"},
      {{"/cc"}, TLinuxCommandLine::TParse::UsageError, "/cc"},
      {{"/c:12ab"}, TLinuxCommandLine::TParse::UsageError, "/c:12ab"},
      {{"s"}, TLinuxCommandLine::TParse::UsageError, "\"s\""},
      {{""}, TLinuxCommandLine::TParse::UsageError, "\"\""},
      {{"/s", "extra"}, TLinuxCommandLine::TParse::UsageError, "extra"},
      {{"/s", "/c"}, TLinuxCommandLine::TParse::UsageError, "more than one switch"},
      {{"--window-id"}, TLinuxCommandLine::TParse::UsageError, "needs a value"},
      {{"--game-dir"}, TLinuxCommandLine::TParse::UsageError, "needs a value"},
      {{"--game-dir", ""}, TLinuxCommandLine::TParse::UsageError, "needs a folder"},
      {{"--expansion-dir"}, TLinuxCommandLine::TParse::UsageError, "needs a value"},
      {{"--expansion-dir="}, TLinuxCommandLine::TParse::UsageError, "--expansion-dir needs a folder"},
      {{"--window=1"}, TLinuxCommandLine::TParse::UsageError, "takes no value"},
      {{"--window-id", "abc"}, TLinuxCommandLine::TParse::UsageError, "not a window id"},
      {{"--window-id", "0"}, TLinuxCommandLine::TParse::UsageError, "not a window id"},
      {{"--character"}, TLinuxCommandLine::TParse::UsageError, "needs a value"},
      {{"--animation"}, TLinuxCommandLine::TParse::UsageError, "needs a value"},
      {{"--tour=1"}, TLinuxCommandLine::TParse::UsageError, "takes no value"},
      {{"--no-tour=yes"}, TLinuxCommandLine::TParse::UsageError, "takes no value"},
      {{"--smooth=1"}, TLinuxCommandLine::TParse::UsageError, "takes no value"},
      {{"-no-smooth="}, TLinuxCommandLine::TParse::UsageError, "takes no value"},
      {{"--smoothly"}, TLinuxCommandLine::TParse::UsageError, "--smoothly"},
      // Member paths the settings could not keep: absolute, climbing out of
      // the archive's folders, a second container path, the wrong kind.
      {{"--character", "/3do/ky.3do"}, TLinuxCommandLine::TParse::UsageError, "--character \"\\3do\\ky.3do\""},
      {{"--character", "../ky.3do"}, TLinuxCommandLine::TParse::UsageError, "ending in .3do"},
      {{"--character", "C:\\ky.3do"}, TLinuxCommandLine::TParse::UsageError, "--character"},
      {{"--character", "a>b.3do"}, TLinuxCommandLine::TParse::UsageError, "--character"},
      {{"--character", "3do/key/kyfall.key"}, TLinuxCommandLine::TParse::UsageError, "ending in .3do"},
      {{"--character", "3do/"}, TLinuxCommandLine::TParse::UsageError, "--character"},
      {{"--animation", "3do/ky.3do"}, TLinuxCommandLine::TParse::UsageError, "ending in .key"},
      {{"--animation", "3do/key/../../x.key"}, TLinuxCommandLine::TParse::UsageError, "--animation"},
      {{"--animation", "3do/key/.key"}, TLinuxCommandLine::TParse::UsageError, "--animation"},
      {{"--animation", "3do/key/a\tb.key"}, TLinuxCommandLine::TParse::UsageError, "--animation"},
      {{"--frames"}, TLinuxCommandLine::TParse::UsageError, "needs a value"},
      {{"--frames", "0"}, TLinuxCommandLine::TParse::UsageError, "not a number of frames"},
      {{"--frames=-5"}, TLinuxCommandLine::TParse::UsageError, "not a number of frames"},
      {{"--frames", "+5"}, TLinuxCommandLine::TParse::UsageError, "not a number of frames"},
      {{"--frames", "1e3"}, TLinuxCommandLine::TParse::UsageError, "not a number of frames"},
      {{"--frames", "2000000001"}, TLinuxCommandLine::TParse::UsageError, "not a number of frames"},
      {{"--frames", "99999999999999999999"}, TLinuxCommandLine::TParse::UsageError, "not a number of frames"},
      // The scene's options: a word that names no scene, a level's path that
      // would cut the settings file's line, values where none is taken.
      {{"--scene"}, TLinuxCommandLine::TParse::UsageError, "needs a value"},
      {{"--scene", "flight"}, TLinuxCommandLine::TParse::UsageError, "--scene \"flight\": not a scene"},
      {{"-scene="}, TLinuxCommandLine::TParse::UsageError, "(character, level or levels)"},
      {{"--scene", "level "}, TLinuxCommandLine::TParse::UsageError, "not a scene"},
      {{"--level"}, TLinuxCommandLine::TParse::UsageError, "needs a value"},
      {{"--level", "/jk/a\nb.jkl"}, TLinuxCommandLine::TParse::UsageError, "--level: a path with a control"},
      {{"--level-character=1"}, TLinuxCommandLine::TParse::UsageError, "takes no value"},
      {{"-no-level-character=0"}, TLinuxCommandLine::TParse::UsageError, "takes no value"},
      {{"--levels"}, TLinuxCommandLine::TParse::UsageError, "--levels"},
      {{"--look"}, TLinuxCommandLine::TParse::UsageError, "needs a value"},
      {{"--look", "shiny"}, TLinuxCommandLine::TParse::UsageError, "--look \"shiny\": not a look (flat or game)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const TLinuxCommandLine line = ParseLinuxCommandLine(c.args, nullptr);
    EXPECT_EQ(line.Parse, c.parse);
    EXPECT_NE(line.Error.find(c.errorMentions), std::string::npos) << line.Error;
  }
}

// --frames: how many frames the saver shows before it ends by itself; it
// is no setting, so alone it runs the saver.
TEST(LinuxCommandLine, FramesEndTheSaver) {
  const struct {
    std::vector<std::string> args;
    std::int32_t frames;
  } cases[] = {
      {{}, 0}, {{"--frames", "1"}, 1}, {{"-frames=600"}, 600}, {{"--frames", "7", "--frames", "9"}, 9},
      {{"--frames", "2000000000"}, 2000000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const TLinuxCommandLine line = ParseLinuxCommandLine(c.args, nullptr);
    ASSERT_EQ(line.Parse, TLinuxCommandLine::TParse::Ok) << line.Error;
    EXPECT_EQ(line.Frames, c.frames);
    EXPECT_EQ(LinuxActionFor(line, TSaverMode::ConfigureAlone), TLinuxAction::RunSaver);
  }
}

// The character's options: stored like the game folder (alone they only
// store; with a place or /s the saver runs), member paths typed with "/"
// taken as the archive's "\\", an empty path for the default, the last of
// --tour and --no-tour counting, and of --smooth and --no-smooth.
TEST(LinuxCommandLine, TheCharacterOptionsStoreOrRun) {
  using A = TLinuxAction;
  const std::optional<std::string> none;
  const std::optional<bool> unset;
  struct Case {
    std::vector<std::string> args;
    A action;
    std::optional<std::string> character;
    std::optional<std::string> animation;
    std::optional<bool> tour;
    // CharacterMember, AnimationMember and TourCast once applied to stored ones.
    const char* characterMember;
    const char* animationMember;
    bool tourCast;
    // --smooth, --no-smooth, and Smooth once applied to a stored on.
    std::optional<bool> smooth = std::nullopt;
    bool smoothOn = true;
  } const cases[] = {
      {{"--character", "3do/probe.3do"}, A::StoreSettings, "3do\\probe.3do", none, unset, "3do\\probe.3do",
       "3do\\key\\was.key", true},
      {{"-character=3DO\\Probe.3DO"}, A::StoreSettings, "3DO\\Probe.3DO", none, unset, "3DO\\Probe.3DO",
       "3do\\key\\was.key", true},
      {{"--animation", "3do/key/probehover.key"}, A::StoreSettings, none, "3do\\key\\probehover.key", unset,
       "3do\\was.3do", "3do\\key\\probehover.key", true},
      // Empty: back to the default.
      {{"--character", ""}, A::StoreSettings, "", none, unset, "3do\\ky.3do", "3do\\key\\was.key", true},
      {{"--animation="}, A::StoreSettings, none, "", unset, "3do\\was.3do", "3do\\key\\kyfall.key", true},
      {{"--tour"}, A::StoreSettings, none, none, true, "3do\\was.3do", "3do\\key\\was.key", true},
      {{"-no-tour"}, A::StoreSettings, none, none, false, "3do\\was.3do", "3do\\key\\was.key", false},
      {{"--tour", "--no-tour"}, A::StoreSettings, none, none, false, "3do\\was.3do", "3do\\key\\was.key", false},
      {{"--no-tour", "--tour"}, A::StoreSettings, none, none, true, "3do\\was.3do", "3do\\key\\was.key", true},
      {{"--game-dir", "/jk", "--no-tour", "--character", "a/b/c.3do", "--animation", "k.KEY"}, A::StoreSettings,
       "a\\b\\c.3do", "k.KEY", false, "a\\b\\c.3do", "k.KEY", false},
      // With a place or /s: the saver runs with them.
      {{"--root", "--no-tour"}, A::RunSaver, none, none, false, "3do\\was.3do", "3do\\key\\was.key", false},
      {{"--character", "3do/probe.3do", "--window"}, A::RunSaver, "3do\\probe.3do", none, unset, "3do\\probe.3do",
       "3do\\key\\was.key", true},
      {{"/s", "--animation", "3do/key/x.key"}, A::RunSaver, none, "3do\\key\\x.key", unset, "3do\\was.3do",
       "3do\\key\\x.key", true},
      {{"/c", "--no-tour"}, A::ConfigureHelp, none, none, false, "3do\\was.3do", "3do\\key\\was.key", false},
      {{"/p", "5", "--character", ""}, A::Nothing, "", none, unset, "3do\\ky.3do", "3do\\key\\was.key", true},
      // Smooth motion, beside the tour and apart from it.
      {{"--smooth"}, A::StoreSettings, none, none, unset, "3do\\was.3do", "3do\\key\\was.key", true, true, true},
      {{"-no-smooth"}, A::StoreSettings, none, none, unset, "3do\\was.3do", "3do\\key\\was.key", true, false, false},
      {{"--smooth", "--no-smooth"}, A::StoreSettings, none, none, unset, "3do\\was.3do", "3do\\key\\was.key", true,
       false, false},
      {{"--no-smooth", "-smooth", "--no-tour"}, A::StoreSettings, none, none, false, "3do\\was.3do",
       "3do\\key\\was.key", false, true, true},
      {{"--window", "--smooth"}, A::RunSaver, none, none, unset, "3do\\was.3do", "3do\\key\\was.key", true, true,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const TLinuxCommandLine line = ParseLinuxCommandLine(c.args, nullptr);
    ASSERT_EQ(line.Parse, TLinuxCommandLine::TParse::Ok) << line.Error;
    EXPECT_EQ(line.Character, c.character);
    EXPECT_EQ(line.Animation, c.animation);
    EXPECT_EQ(line.Tour, c.tour);
    EXPECT_EQ(line.Smooth, c.smooth);
    const TCommandLine switches = ParseCommandLine(line.WindowsSwitches, [] { return TWindowHandle(0); });
    EXPECT_EQ(LinuxActionFor(line, switches.SaverMode), c.action);

    // What the store held: kept unless the line says otherwise.
    TSettings settings;
    settings.CharacterMember = "3do\\was.3do";
    settings.AnimationMember = "3do\\key\\was.key";
    settings.TourCast = true;
    settings.Smooth = true;
    ApplyCharacterOptions(line, settings);
    EXPECT_EQ(settings.CharacterMember, c.characterMember);
    EXPECT_EQ(settings.AnimationMember, c.animationMember);
    EXPECT_EQ(settings.TourCast, c.tourCast);
    EXPECT_EQ(settings.Smooth, c.smoothOn);
  }
}

// The scene's options: stored like the character's (alone they only store;
// with a place or /s the saver runs), the scene's word in any case, the
// level's path as typed (an empty one for the first level), the last of
// --level-character and --no-level-character counting; none of them leaves
// what the store held alone.
TEST(LinuxCommandLine, TheSceneOptionsStoreOrRun) {
  using A = TLinuxAction;
  using S = TSceneKind;
  const std::optional<std::string> none;
  const std::optional<bool> unset;
  struct Case {
    std::vector<std::string> args;
    A action;
    std::optional<S> scene;
    std::optional<std::string> level;
    std::optional<bool> levelCharacter;
    // Scene, Level and LevelCharacter once applied to stored ones (levels,
    // "was.jkl", on).
    S sceneAfter;
    const char* levelAfter;
    bool levelCharacterAfter;
  } const cases[] = {
      {{}, A::RunSaver, std::nullopt, none, unset, S::Levels, "was.jkl", true},
      {{"--scene", "level"}, A::StoreSettings, S::Level, none, unset, S::Level, "was.jkl", true},
      {{"--scene=character"}, A::StoreSettings, S::Character, none, unset, S::Character, "was.jkl", true},
      {{"-scene", "LEVELS"}, A::StoreSettings, S::Levels, none, unset, S::Levels, "was.jkl", true},
      {{"--scene", "level", "--scene", "Character"}, A::StoreSettings, S::Character, none, unset, S::Character,
       "was.jkl", true},
      {{"--level", "/jk/Episode/JK1.GOB>jkl/01narshadda.jkl"}, A::StoreSettings, std::nullopt,
       "/jk/Episode/JK1.GOB>jkl/01narshadda.jkl", unset, S::Levels, "/jk/Episode/JK1.GOB>jkl/01narshadda.jkl", true},
      {{"--level=C:\\JK\\Episode\\jkl\\mine.jkl"}, A::StoreSettings, std::nullopt, "C:\\JK\\Episode\\jkl\\mine.jkl",
       unset, S::Levels, "C:\\JK\\Episode\\jkl\\mine.jkl", true},
      // Empty: the first level of the game folder.
      {{"--level", ""}, A::StoreSettings, std::nullopt, "", unset, S::Levels, "", true},
      {{"--no-level-character"}, A::StoreSettings, std::nullopt, none, false, S::Levels, "was.jkl", false},
      {{"--no-level-character", "-level-character"}, A::StoreSettings, std::nullopt, none, true, S::Levels,
       "was.jkl", true},
      {{"--level-character", "--no-level-character"}, A::StoreSettings, std::nullopt, none, false, S::Levels,
       "was.jkl", false},
      {{"--game-dir", "/jk", "--scene", "level", "--level", "a b.jkl", "--no-level-character"}, A::StoreSettings,
       S::Level, "a b.jkl", false, S::Level, "a b.jkl", false},
      // With a place or /s: the saver runs with them; /c and /p keep their meaning.
      {{"--root", "--scene", "levels"}, A::RunSaver, S::Levels, none, unset, S::Levels, "was.jkl", true},
      {{"--scene", "level", "--window"}, A::RunSaver, S::Level, none, unset, S::Level, "was.jkl", true},
      {{"/s", "--level-character"}, A::RunSaver, std::nullopt, none, true, S::Levels, "was.jkl", true},
      {{"/c", "--scene", "character"}, A::ConfigureHelp, S::Character, none, unset, S::Character, "was.jkl", true},
      {{"/p", "5", "--level", "x.jkl"}, A::Nothing, std::nullopt, "x.jkl", unset, S::Levels, "x.jkl", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const TLinuxCommandLine line = ParseLinuxCommandLine(c.args, nullptr);
    ASSERT_EQ(line.Parse, TLinuxCommandLine::TParse::Ok) << line.Error;
    EXPECT_EQ(line.Scene, c.scene);
    EXPECT_EQ(line.Level, c.level);
    EXPECT_EQ(line.LevelCharacter, c.levelCharacter);
    // The character's options are not touched by the scene's.
    EXPECT_EQ(line.Character, none);
    EXPECT_EQ(line.Tour, unset);
    const TCommandLine switches = ParseCommandLine(line.WindowsSwitches, [] { return TWindowHandle(0); });
    EXPECT_EQ(LinuxActionFor(line, switches.SaverMode), c.action);

    TSettings settings;
    settings.Scene = S::Levels;
    settings.Level = "was.jkl";
    settings.LevelCharacter = true;
    const TSettings before = settings;
    ApplyCharacterOptions(line, settings);
    EXPECT_EQ(settings, before);  // the character's options alone leave the scene's settings
    ApplySceneOptions(line, settings);
    EXPECT_EQ(settings.Scene, c.sceneAfter);
    EXPECT_EQ(settings.Level, c.levelAfter);
    EXPECT_EQ(settings.LevelCharacter, c.levelCharacterAfter);
    EXPECT_EQ(settings.CharacterMember, before.CharacterMember);
  }
  const std::string help = LinuxHelpText();
  for (const char* option : {"--scene", "character", "levels", "--level PATH", "--level-character",
                             "--no-level-character", "SCENE=", "LEVEL=", "LEVEL_CHARACTER=", "--look flat",
                             "--look game", "LOOK="}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  EXPECT_NE(LinuxUsageText().find("[--scene character|level|levels]"), std::string::npos);
  EXPECT_NE(LinuxUsageText().find("[--look flat|game]"), std::string::npos);
}

// The look: stored like the scene (alone it only stores), its word in any
// case, the last one counting; absent, the stored look stays.
TEST(LinuxCommandLine, TheLookIsAppliedAndStored) {
  const struct {
    std::vector<std::string> args;
    TLinuxAction action;
    TLook after;  // applied over a stored "game"
  } cases[] = {
      {{"--look", "flat"}, TLinuxAction::StoreSettings, TLook::Flat},
      {{"--look=GAME"}, TLinuxAction::StoreSettings, TLook::Game},
      {{"--look", "game", "--look", "Flat"}, TLinuxAction::StoreSettings, TLook::Flat},
      {{"--look", "flat", "--window"}, TLinuxAction::RunSaver, TLook::Flat},
      {{"--root"}, TLinuxAction::RunSaver, TLook::Game},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const TLinuxCommandLine line = ParseLinuxCommandLine(c.args, nullptr);
    ASSERT_EQ(line.Parse, TLinuxCommandLine::TParse::Ok) << line.Error;
    const TCommandLine switches = ParseCommandLine(line.WindowsSwitches, [] { return TWindowHandle(0); });
    EXPECT_EQ(LinuxActionFor(line, switches.SaverMode), c.action);
    TSettings settings;
    settings.Look = TLook::Game;
    ApplySceneOptions(line, settings);
    EXPECT_EQ(settings.Look, c.after);
  }
}

TEST(LinuxCommandLine, WindowIds) {
  struct Case {
    const char* text;
    bool ok;
    std::uintptr_t id;
  } const cases[] = {
      {"1", true, 1},
      {"4194305", true, 4194305},
      {"0x400001", true, 0x400001},
      {"0XaBc", true, 0xabc},
      {"0xFFFFFFFF", true, 0xFFFFFFFF},
      {"4294967295", true, 4294967295u},
      {"4294967296", false, 0},  // wider than an X id
      {"0x100000000", false, 0},
      {"99999999999999999999999", false, 0},
      {"0", false, 0},  // None, not a window
      {"0x0", false, 0},
      {"", false, 0},
      {"0x", false, 0},
      {"-5", false, 0},
      {"+5", false, 0},
      {"12ab", false, 0},
      {"0x12g", false, 0},
      {" 12", false, 0},
      {"0x0x12", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::uintptr_t id = 77;
    EXPECT_EQ(ParseWindowId(c.text, id), c.ok);
    EXPECT_EQ(id, c.ok ? c.id : 77u);
  }
}

TEST(LinuxCommandLine, HelpNamesEveryOption) {
  const std::string help = LinuxHelpText();
  for (const char* option : {"--window", "--root", "--window-id", "XSCREENSAVER_WINDOW", "--game-dir",
                             "--expansion-dir", "MOTS_DIR=", "--character",
                             "--animation", "--tour", "--no-tour", "--smooth", "--no-smooth", "CHARACTER=", "SMOOTH=",
                             "/s", "/c", "/p", "/a", "SIGTERM", "settings.ini"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
}

}  // namespace
