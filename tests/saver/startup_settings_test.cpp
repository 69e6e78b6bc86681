#include "saver/StartupSettings.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>

#include "files/GameFolderSearch.h"
#include "fixtures/FakeSteam.h"
#include "fixtures/MemoryStore.h"
#include "fixtures/TempDir.h"
#include "platform/FileSystem.h"
#include "platform/SettingsStore.h"
#ifdef _WIN32
#include <windows.h>

#include "platform/win32/RegistrySettingsStore.h"
#else
#include <fstream>
#include <sstream>

#include "platform/posix/FileSettingsStore.h"
#endif

namespace {

constexpr TWindowHandle kForeground = 0x5150;

// A search for the game that finds nothing, as on a machine without it: the
// tests do not depend on what the machine running them has installed.
std::string NothingFound() { return {}; }

TEST(CommandLine, SwitchesSelectTheMode) {
  struct Case {
    std::vector<std::string> args;
    std::int32_t mode;
    TWindowHandle parent;
  } const cases[] = {
      {{}, 1, 0},
      {{"/c"}, 2, kForeground},
      {{"-c"}, 2, kForeground},
      {{"/C"}, 2, kForeground},
      {{"/c", "extra"}, 2, kForeground},
      {{"/s"}, 3, kForeground},
      {{"/x"}, 3, kForeground},
      {{"s"}, 3, kForeground},            // its only character is dropped: an empty word
      {{""}, 3, kForeground},
      {{"/cc"}, 3, kForeground},          // the whole word must be the one letter
      {{"/p"}, 3, kForeground},           // preview without a window handle: the saver runs
      {{"/a"}, 3, kForeground},
      // The preview box of Windows' settings: "/p HWND" draws into that window.
      {{"/p", "1234"}, 4, 1234},
      {{"/P", "not a number"}, 4, 0},
      {{"/p", "-5"}, 4, 0},
      {{"/p", "99999999999999999999999"}, 4, 0},
      {{"/a", "99"}, 5, 0},
      {{"-A", ""}, 5, 0},
      // Windows' Settings button: "/c:HWND" configures, owned by that window.
      {{"/c:1234"}, 2, 1234},
      {{"/C:0"}, 2, 0},
      {{"/c:"}, 3, kForeground},
      {{"/c:12ab"}, 3, kForeground},
      {{"/c:-5"}, 3, kForeground},
      {{"/c:99999999999999999999999"}, 3, kForeground},  // no handle is that large
      {{"/p:1234"}, 3, kForeground},
      {{"/s:1234"}, 3, kForeground},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.empty() ? std::string("(no arguments)") : c.args[0]);
    const TCommandLine line = ParseCommandLine(c.args, [] { return kForeground; });
    EXPECT_EQ(static_cast<std::int32_t>(line.SaverMode), c.mode);
    EXPECT_EQ(line.ParentWindow, c.parent);
  }
}

class SettingsTest : public ::testing::Test {};

TEST_F(SettingsTest, DefaultsFollowFromTheGameFolders) {
  const TSettings settings;
  EXPECT_EQ(settings.GameDir, "C:\\Games\\Jedi Knight");
  EXPECT_EQ(settings.ExpansionDir, "C:\\Games\\Mysteries of the Sith");
  EXPECT_EQ(settings.GameGobPath(), "C:\\Games\\Jedi Knight\\Resource\\Res2.gob");
  EXPECT_EQ(settings.ExpansionGobPath(), "");  // no expansion known: its archive is not searched
  EXPECT_FALSE(settings.HasExpansion);
  EXPECT_EQ(settings.ModelPath(), "C:\\Games\\Jedi Knight\\Resource\\Res2.gob>3do\\ky.3do");
  EXPECT_EQ(settings.AnimationPath(), "C:\\Games\\Jedi Knight\\Resource\\Res2.gob>3do\\key\\kyfall.key");
  EXPECT_EQ(settings.ResourcePaths().ModelRootDir, "");
  EXPECT_EQ(settings.CharacterMember, "3do\\ky.3do");
  EXPECT_EQ(settings.AnimationMember, "3do\\key\\kyfall.key");
  EXPECT_FALSE(settings.TourCast);
  EXPECT_FALSE(settings.Smooth);
}

TEST_F(SettingsTest, LoadSettingsReadsTheGameFolderAndRebuildsThePaths) {
  struct Case {
    const char* label;
    bool keyExists;
    std::optional<std::string> stored;
    std::string gameDir;
  } const cases[] = {
      {"stored value", true, "D:\\JK", "D:\\JK"},
      {"key missing: default stays", false, std::nullopt, "C:\\Games\\Jedi Knight"},
      {"key without the value: default stays", true, std::nullopt, "C:\\Games\\Jedi Knight"},
      {"empty value: default stays", true, "", "C:\\Games\\Jedi Knight"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    MemoryStore store;
    store.keyExists = c.keyExists;
    if (c.stored) store.values[kGameDirValueName] = *c.stored;
    const TSettings settings = LoadSettings(store, NothingFound, NothingFound);
    EXPECT_EQ(settings.GameDir, c.gameDir);
    EXPECT_EQ(settings.GameGobPath(), c.gameDir + "\\Resource\\Res2.gob");
    EXPECT_EQ(settings.ExpansionGobPath(), "");  // no expansion stored or found: its archive is not searched
    EXPECT_EQ(settings.ModelPath(), c.gameDir + "\\Resource\\Res2.gob>3do\\ky.3do");
    EXPECT_EQ(settings.AnimationPath(), c.gameDir + "\\Resource\\Res2.gob>3do\\key\\kyfall.key");
    EXPECT_EQ(settings.ExpansionDir, "C:\\Games\\Mysteries of the Sith");
  }
}

// The search for the game runs on the first run alone, when the store holds
// no game folder; a stored folder wins, even one that does not exist. The
// folder found is stored at the end as any other.
TEST_F(SettingsTest, TheGameIsSearchedForOnlyWhenNoFolderIsStored) {
  const std::string kDefault = "C:\\Games\\Jedi Knight";
  struct Case {
    const char* label;
    bool keyExists;
    std::optional<std::string> stored;
    std::string found;
    bool searched;
    std::string gameDir;
  } const cases[] = {
      {"a stored folder", true, "D:\\JK", "F:\\Found", false, "D:\\JK"},
      {"a stored folder that does not exist", true, "Q:\\Nowhere", "F:\\Found", false, "Q:\\Nowhere"},
      {"key missing", false, std::nullopt, "F:\\Found", true, "F:\\Found"},
      {"key without the value", true, std::nullopt, "F:\\Found", true, "F:\\Found"},
      {"empty value", true, "", "F:\\Found", true, "F:\\Found"},
      {"nothing found", false, std::nullopt, "", true, kDefault},
      {"nothing found, key without the value", true, std::nullopt, "", true, kDefault},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    MemoryStore store;
    store.keyExists = c.keyExists;
    if (c.stored) store.values[kGameDirValueName] = *c.stored;
    int searches = 0;
    const TSettings settings = LoadSettings(
        store,
        [&] {
          ++searches;
          return c.found;
        },
        NothingFound);
    EXPECT_EQ(searches, c.searched ? 1 : 0);
    EXPECT_EQ(settings.GameDir, c.gameDir);
    EXPECT_EQ(settings.ModelPath(), c.gameDir + "\\Resource\\Res2.gob>3do\\ky.3do");
    SaveSettings(store, settings);
    EXPECT_EQ(store.values[kGameDirValueName], c.gameDir);
  }
}

// The expansion's folder, MOTS_DIR: a stored one (not empty) is taken, even
// one that is gone, and never searched past; an empty one, which the
// player's clearing it leaves, is none and never searched past either;
// without one the expansion is searched for at every start, and a folder
// found is stored at the end as the game's is. No expansion known is no
// value written, and the game's folder is read and searched for as without
// it.
TEST_F(SettingsTest, TheExpansionIsSearchedForWhileNoneIsStoredAndStoredOnceKnown) {
  const std::string kDefault = "C:\\Games\\Mysteries of the Sith";
  struct Case {
    const char* label;
    bool keyExists;
    std::optional<std::string> stored;
    std::string found;
    bool searched;
    std::string expansionDir;  // empty: none known
  } const cases[] = {
      {"a stored folder", true, "E:\\MotS", "F:\\Found", false, "E:\\MotS"},
      {"a stored folder that is gone", true, "Q:\\Gone", "F:\\Found", false, "Q:\\Gone"},
      {"a stored folder that is the default's", true, kDefault, "", false, kDefault},
      {"key missing", false, std::nullopt, "F:\\Found", true, "F:\\Found"},
      {"key without the value", true, std::nullopt, "F:\\Found", true, "F:\\Found"},
      {"empty value", true, "", "F:\\Found", false, ""},
      {"nothing found", false, std::nullopt, "", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    MemoryStore store;
    store.keyExists = c.keyExists;
    if (c.keyExists) store.values[kGameDirValueName] = "D:\\JK";
    if (c.stored) store.values[kExpansionDirValueName] = *c.stored;
    int searches = 0;
    const TSettings settings = LoadSettings(store, NothingFound, [&] {
      ++searches;
      return c.found;
    });
    EXPECT_EQ(searches, c.searched ? 1 : 0);
    EXPECT_EQ(settings.HasExpansion, !c.expansionDir.empty());
    EXPECT_EQ(settings.ExpansionDir, c.expansionDir.empty() ? kDefault : c.expansionDir);
    EXPECT_EQ(settings.ExpansionGobPath(),
              c.expansionDir.empty() ? "" : c.expansionDir + "\\Resource\\JKMRES.GOO");
    EXPECT_EQ(settings.GameDir, c.keyExists ? "D:\\JK" : "C:\\Games\\Jedi Knight");
    EXPECT_EQ(settings.ModelPath(), settings.GameDir + "\\Resource\\Res2.gob>3do\\ky.3do");

    SaveSettings(store, settings);
    if (c.expansionDir.empty()) {
      // Nothing written: a store without it stays so, an empty one empty.
      EXPECT_EQ(store.values.count(kExpansionDirValueName), c.stored ? 1u : 0u);
      if (c.stored) {
        EXPECT_EQ(store.values[kExpansionDirValueName], *c.stored);
      }
    } else {
      EXPECT_EQ(store.values[kExpansionDirValueName], c.expansionDir);
    }
    int later = 0;
    const TSettings again = LoadSettings(store, NothingFound, [&] {
      ++later;
      return std::string();
    });
    EXPECT_EQ(again, settings);
    // A folder once found is stored, not searched for again; none declined is
    // not searched for either.
    EXPECT_EQ(later, c.expansionDir.empty() && !settings.ExpansionDeclined ? 1 : 0);
    EXPECT_EQ(settings.ExpansionDeclined, c.stored == std::string());
  }
}

// The search itself, on a fake Steam in a real folder whose library list
// names a second library holding the game.
TEST_F(SettingsTest, AGameInASteamLibraryIsFoundOnTheFirstRunAndStored) {
  TempDir dir;
  const std::string steam = dir.MakeFolder("Steam");
  dir.Write("Steam\\steamapps\\libraryfolders.vdf", LibraryListNaming({steam, dir.Path("Library")}));
  const std::string game = WriteGameFolder(dir, "Library\\steamapps\\common\\Star Wars Jedi Knight");
  // The expansion under a name of its own, shipped in lower case: found by
  // what it holds, its archive opened in any case.
  dir.Write("Library\\steamapps\\common\\The Sith\\resource\\jkmres.goo", "GOB ");
  const std::string expansion = dir.Path("Library\\steamapps\\common\\The Sith");
  const auto search = [&] { return FindGameFolder({{steam}, {}}); };
  const auto searchForExpansion = [&] { return FindExpansionFolder({{steam}, {}}); };

  MemoryStore firstRun;
  const TSettings found = KessviewInitStartup({"/s"}, firstRun, search, searchForExpansion).Settings;
  EXPECT_EQ(found.GameDir, game);
  EXPECT_TRUE(FileExists(found.GameGobPath())) << found.GameGobPath();
  EXPECT_EQ(found.ExpansionDir, expansion);
  EXPECT_TRUE(FileExists(found.ExpansionGobPath())) << found.ExpansionGobPath();
  KessviewInitShutdown(firstRun, found);
  EXPECT_EQ(firstRun.values[kGameDirValueName], game);
  EXPECT_EQ(firstRun.values[kExpansionDirValueName], expansion);

  MemoryStore stored;
  stored.keyExists = true;
  stored.values[kGameDirValueName] = dir.Path("Elsewhere");  // no such folder
  EXPECT_EQ(KessviewInitStartup({"/s"}, stored, search, NothingFound).Settings.GameDir, dir.Path("Elsewhere"));
}

TEST_F(SettingsTest, StartupAndShutdownWriteTheGameFolderBackInEveryMode) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{}, {"/c"}, {"/s"}, {"/p", "1"}, {"/a", "1"}}) {
    SCOPED_TRACE(args.empty() ? std::string("(no arguments)") : args[0]);
    MemoryStore store;  // first run: nothing stored yet
    const TStartup startup = KessviewInitStartup(args, store, NothingFound, NothingFound);
    KessviewInitShutdown(store, startup.Settings);
    EXPECT_EQ(store.writes, 1);
    EXPECT_EQ(store.values[kGameDirValueName], "C:\\Games\\Jedi Knight");
  }

  MemoryStore store;
  store.keyExists = true;
  store.values[kGameDirValueName] = "E:\\Jedi";
  TSettings settings = KessviewInitStartup({"/s"}, store, NothingFound, NothingFound).Settings;
  settings.GameDir = "F:\\Chosen";  // as the dialog's OK would
  KessviewInitShutdown(store, settings);
  EXPECT_EQ(store.values[kGameDirValueName], "F:\\Chosen");
}

TEST_F(SettingsTest, AStoreThatCannotBeWrittenIsPassedOverSilently) {
  MemoryStore store;
  store.canCreate = false;
  EXPECT_NO_THROW(SaveSettings(store, TSettings{}));
  EXPECT_EQ(store.writes, 0);
}

// The character's values as LoadSettings reads them: an absent, empty or
// unusable member reads as the default; TOUR and SMOOTH are each on for "1"
// alone, read from their own values.
TEST_F(SettingsTest, LoadSettingsReadsTheCharacterOrItsDefaults) {
  const char* const kKy = "3do\\ky.3do";
  const char* const kFall = "3do\\key\\kyfall.key";
  struct Case {
    const char* label;
    bool keyExists;
    std::optional<std::string> character, animation, tour;
    const char* characterMember;
    const char* animationMember;
    bool tourCast;
    std::optional<std::string> smooth = std::nullopt;
    bool smoothOn = false;
  } const cases[] = {
      {"key missing", false, std::nullopt, std::nullopt, std::nullopt, kKy, kFall, false},
      {"an older build's key: JK_DIR alone", true, std::nullopt, std::nullopt, std::nullopt, kKy, kFall, false},
      {"stored", true, "3do\\probe.3do", "3do\\key\\probehover.key", "1", "3do\\probe.3do",
       "3do\\key\\probehover.key", true},
      {"any case, either separator", true, "3DO/Probe.3DO", "3do/key/x.KEY", "0", "3DO/Probe.3DO", "3do/key/x.KEY",
       false},
      {"empty", true, "", "", "", kKy, kFall, false},
      {"absolute", true, "\\3do\\probe.3do", "/3do/key/x.key", "1", kKy, kFall, true},
      {"a drive", true, "C:\\probe.3do", "c:x.key", " 1", kKy, kFall, false},
      {"climbing out", true, "..\\probe.3do", "3do\\key\\..\\..\\..\\x.key", "yes", kKy, kFall, false},
      {"a container path", true, "Res2.gob>3do\\probe.3do", "a>b.key", "true", kKy, kFall, false},
      {"the other kind", true, "3do\\key\\kyfall.key", "3do\\ky.3do", "01", kKy, kFall, false},
      {"no name", true, "3do\\.3do", ".key", "1 ", kKy, kFall, false},
      {"no extension", true, "3do\\probe", "3do\\key\\", "\x01", kKy, kFall, false},
      {"control bytes", true, "3do\\pro\nbe.3do", "3do\\key\\\tx.key", "1\n", kKy, kFall, false},
      {"smooth alone", true, std::nullopt, std::nullopt, std::nullopt, kKy, kFall, false, "1", true},
      {"smooth without the tour", true, std::nullopt, std::nullopt, "0", kKy, kFall, false, "1", true},
      {"the tour without smooth", true, std::nullopt, std::nullopt, "1", kKy, kFall, true, "0", false},
      {"smooth, not quite 1", true, std::nullopt, std::nullopt, std::nullopt, kKy, kFall, false, "1 ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    MemoryStore store;
    store.keyExists = c.keyExists;
    store.values[kGameDirValueName] = "D:\\JK";
    if (c.character) store.values[kCharacterValueName] = *c.character;
    if (c.animation) store.values[kAnimationValueName] = *c.animation;
    if (c.tour) store.values[kTourValueName] = *c.tour;
    if (c.smooth) store.values[kSmoothValueName] = *c.smooth;
    const TSettings settings = LoadSettings(store, NothingFound, NothingFound);
    EXPECT_EQ(settings.CharacterMember, c.characterMember);
    EXPECT_EQ(settings.AnimationMember, c.animationMember);
    EXPECT_EQ(settings.TourCast, c.tourCast);
    EXPECT_EQ(settings.Smooth, c.smoothOn);
    const std::string gob = (c.keyExists ? "D:\\JK" : "C:\\Games\\Jedi Knight") + std::string("\\Resource\\Res2.gob");
    EXPECT_EQ(settings.ModelPath(), gob + ">" + c.characterMember);
    EXPECT_EQ(settings.AnimationPath(), gob + ">" + c.animationMember);
  }
}

// A store that never held the character's values gets none while they are
// the defaults; once held, they are written at every end, the defaults too.
TEST_F(SettingsTest, TheCharacterIsWrittenOnlyOnceItLeftTheDefaults) {
  MemoryStore store;
  TSettings settings;
  SaveSettings(store, settings);
  EXPECT_EQ(store.values, (std::map<std::string, std::string>{{"JK_DIR", "C:\\Games\\Jedi Knight"}}));

  settings.TourCast = true;
  SaveSettings(store, settings);
  EXPECT_EQ(store.values.count(kCharacterValueName), 0u);
  EXPECT_EQ(store.values.count(kSmoothValueName), 0u);
  EXPECT_EQ(store.values[kTourValueName], "1");

  settings.Smooth = true;
  SaveSettings(store, settings);
  EXPECT_EQ(store.values[kSmoothValueName], "1");

  settings.CharacterMember = "3do\\probe.3do";
  settings.AnimationMember = "3do\\key\\probehover.key";
  SaveSettings(store, settings);
  EXPECT_EQ(store.values[kCharacterValueName], "3do\\probe.3do");
  EXPECT_EQ(store.values[kAnimationValueName], "3do\\key\\probehover.key");

  settings = TSettings{};  // back to the defaults: written over the old choice
  SaveSettings(store, settings);
  EXPECT_EQ(store.values[kCharacterValueName], "3do\\ky.3do");
  EXPECT_EQ(store.values[kAnimationValueName], "3do\\key\\kyfall.key");
  EXPECT_EQ(store.values[kTourValueName], "0");
  EXPECT_EQ(store.values[kSmoothValueName], "0");
  EXPECT_EQ(store.values[kGameDirValueName], "C:\\Games\\Jedi Knight");  // as an older build reads it
}

// The scene and the level: read in any case, a scene this build does not
// know read as the character, a level with control bytes not taken; written
// only once they left the defaults, and then at every end.
TEST_F(SettingsTest, TheSceneAndTheLevelRoundTripAndAreWrittenOnlyOnceSet) {
  const struct {
    const char* scene;
    const char* level;
    TSceneKind read;
    const char* levelRead;
  } cases[] = {
      {"level", "D:\\JK\\Episode\\JK1.GOB>jkl\\01narshadda.jkl", TSceneKind::Level,
       "D:\\JK\\Episode\\JK1.GOB>jkl\\01narshadda.jkl"},
      {"LEVELS", "", TSceneKind::Levels, ""},
      {"Character", "x.jkl", TSceneKind::Character, "x.jkl"},
      {"orbit", "a\nb.jkl", TSceneKind::Character, ""},
      {"", "", TSceneKind::Character, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    MemoryStore store;
    store.keyExists = true;
    store.values[kSceneValueName] = c.scene;
    store.values[kLevelValueName] = c.level;
    const TSettings settings = LoadSettings(store, NothingFound, NothingFound);
    EXPECT_EQ(settings.Scene, c.read);
    EXPECT_EQ(settings.Level, c.levelRead);
  }

  MemoryStore store;
  TSettings settings;
  SaveSettings(store, settings);
  EXPECT_EQ(store.values.count(kSceneValueName), 0u);
  EXPECT_EQ(store.values.count(kLevelValueName), 0u);
  settings.Scene = TSceneKind::Levels;
  settings.Level = "E:\\JK\\Episode\\jkl\\mine.jkl";
  settings.LevelCharacter = true;
  settings.LevelSeconds = 45;
  SaveSettings(store, settings);
  EXPECT_EQ(store.values[kLevelSecondsValueName], "45");
  EXPECT_EQ(store.values[kSceneValueName], "levels");
  EXPECT_EQ(store.values[kLevelCharacterValueName], "1");
  EXPECT_EQ(store.values[kLevelValueName], "E:\\JK\\Episode\\jkl\\mine.jkl");
  EXPECT_EQ(LoadSettings(store, NothingFound, NothingFound), settings);
  settings = TSettings{};
  SaveSettings(store, settings);
  EXPECT_EQ(store.values[kSceneValueName], "character");
  EXPECT_EQ(store.values[kLevelValueName], "");
  EXPECT_EQ(store.values[kLevelCharacterValueName], "0");
  EXPECT_EQ(store.values[kLevelSecondsValueName], "120");
  for (const char* odd : {"4", "3601", "ten", "60 ", ""}) {
    store.values[kLevelSecondsValueName] = odd;
    EXPECT_EQ(LoadSettings(store, NothingFound, NothingFound).LevelSeconds, kDefaultLevelSeconds) << odd;
  }
}

// The platform's own store: the registry under a key of the test's own on
// Windows, a settings file of its own elsewhere. What an older build wrote
// (JK_DIR alone) reads as the defaults and stays as it was; the character
// written by this build reads back, beside a JK_DIR an older build reads as
// before; empty and odd values read as the defaults.
class PlatformStoreTest : public SettingsTest {
 protected:
  void SetUp() override {
#ifdef _WIN32
    subKey_ = "Software\\Quorvex\\Morvane Settings Tests " + std::to_string(GetCurrentProcessId());
    RegDeleteTreeA(HKEY_CURRENT_USER, subKey_.c_str());
    store_ = std::make_unique<TRegistrySettingsStore>("\\" + subKey_);
#else
    store_ = std::make_unique<TFileSettingsStore>(dir_.Path("morvane/settings.ini"));
#endif
  }
  void TearDown() override {
#ifdef _WIN32
    RegDeleteTreeA(HKEY_CURRENT_USER, subKey_.c_str());
#endif
  }

  // Whether the store holds the value at all (not merely an empty one).
  bool Holds(const char* name) {
#ifdef _WIN32
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, subKey_.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    const LONG rc = RegQueryValueExA(key, name, nullptr, nullptr, nullptr, nullptr);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
#else
    std::ifstream in(dir_.Path("morvane/settings.ini"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return ("\n" + text.str()).find("\n" + std::string(name) + "=") != std::string::npos;
#endif
  }

  TempDir dir_;
#ifdef _WIN32
  std::string subKey_;
#endif
  std::unique_ptr<TSettingsStore> store_;
};

TEST_F(PlatformStoreTest, TheCharacterRoundTripsBesideTheGameFolder) {
  // An older build's store.
  ASSERT_TRUE(store_->WriteString(kGameDirValueName, "D:\\JK"));
  TSettings settings = LoadSettings(*store_, NothingFound, NothingFound);
  EXPECT_EQ(settings.GameDir, "D:\\JK");
  EXPECT_EQ(settings.CharacterMember, kDefaultCharacterMember);
  EXPECT_EQ(settings.AnimationMember, kDefaultAnimationMember);
  EXPECT_FALSE(settings.TourCast);
  EXPECT_FALSE(settings.Smooth);
  EXPECT_EQ(settings.ModelPath(), "D:\\JK\\Resource\\Res2.gob>3do\\ky.3do");
  SaveSettings(*store_, settings);
  for (const char* name : {kCharacterValueName, kAnimationValueName, kTourValueName, kSmoothValueName}) {
    EXPECT_FALSE(Holds(name)) << name;
  }

  // This build's choice, and what an older build reads of it.
  settings.CharacterMember = "3do\\probe.3do";
  settings.AnimationMember = "3do\\key\\probehover.key";
  settings.TourCast = true;
  settings.Smooth = true;
  SaveSettings(*store_, settings);
  std::string gameDir;
  ASSERT_TRUE(store_->ReadString(kGameDirValueName, gameDir));
  EXPECT_EQ(gameDir, "D:\\JK");
  settings = LoadSettings(*store_, NothingFound, NothingFound);
  EXPECT_EQ(settings.CharacterMember, "3do\\probe.3do");
  EXPECT_EQ(settings.AnimationMember, "3do\\key\\probehover.key");
  EXPECT_TRUE(settings.TourCast);
  EXPECT_TRUE(settings.Smooth);
  EXPECT_EQ(settings.AnimationPath(), "D:\\JK\\Resource\\Res2.gob>3do\\key\\probehover.key");

  // Empty and odd values, as a hand or another program may leave them.
  struct Case {
    const char* character;
    const char* animation;
    const char* tour;
  } const cases[] = {
      {"", "", ""},
      {"..\\..\\ky.3do", "\\3do\\key\\x.key", "on"},
      {"3do\\ky", "3do\\ky.3do", "2"},
      {"odd \x01\x7f.3do", "x>y.key", "-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.character);
    ASSERT_TRUE(store_->WriteString(kCharacterValueName, c.character));
    ASSERT_TRUE(store_->WriteString(kAnimationValueName, c.animation));
    ASSERT_TRUE(store_->WriteString(kTourValueName, c.tour));
    ASSERT_TRUE(store_->WriteString(kSmoothValueName, c.tour));
    settings = LoadSettings(*store_, NothingFound, NothingFound);
    EXPECT_EQ(settings.CharacterMember, kDefaultCharacterMember);
    EXPECT_EQ(settings.AnimationMember, kDefaultAnimationMember);
    EXPECT_FALSE(settings.TourCast);
    EXPECT_FALSE(settings.Smooth);
    EXPECT_EQ(settings.GameDir, "D:\\JK");
  }
}

// The expansion's folder in the platform's own store (the registry on
// Windows, the settings file elsewhere): absent, none is known and nothing
// is written; once known it round-trips beside JK_DIR, which an older build
// reads as before; an empty value reads as none, and odd ones as the folder
// they spell. An empty value, the folder cleared, stays and is not searched
// past, which the store can tell from a missing one.
TEST_F(PlatformStoreTest, TheExpansionFolderRoundTripsAndIsWrittenOnlyOnceSet) {
  ASSERT_TRUE(store_->WriteString(kGameDirValueName, "D:\\JK"));
  TSettings settings = LoadSettings(*store_, NothingFound, NothingFound);
  EXPECT_FALSE(settings.HasExpansion);
  SaveSettings(*store_, settings);
  EXPECT_FALSE(Holds(kExpansionDirValueName));

  settings.ExpansionDir = "E:\\Mysteries of the Sith";
  settings.HasExpansion = true;
  SaveSettings(*store_, settings);
  std::string stored;
  ASSERT_TRUE(store_->ReadString(kExpansionDirValueName, stored));
  EXPECT_EQ(stored, "E:\\Mysteries of the Sith");
  ASSERT_TRUE(store_->ReadString(kGameDirValueName, stored));
  EXPECT_EQ(stored, "D:\\JK");
  EXPECT_EQ(LoadSettings(*store_, NothingFound, NothingFound), settings);

  const struct {
    const char* stored;
    bool known;
  } cases[] = {
      {"", false},
      {"  spaces at both ends  ", true},
      {"C:\\\xd0\x98\xd0\xb3\xd1\x80\xd1\x8b\\MotS", true},  // Игры
      {"/home/player/MotS/", true},
      {"odd = # ; [x] %41", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    ASSERT_TRUE(store_->WriteString(kExpansionDirValueName, c.stored));
    settings = LoadSettings(*store_, NothingFound, NothingFound);
    EXPECT_EQ(settings.HasExpansion, c.known);
    EXPECT_EQ(settings.ExpansionDirInUse(), c.stored);
    EXPECT_EQ(settings.ExpansionGobPath(), c.known ? std::string(c.stored) + "\\Resource\\JKMRES.GOO" : "");
    EXPECT_EQ(settings.GameDir, "D:\\JK");
  }
  ASSERT_TRUE(store_->WriteString(kExpansionDirValueName, ""));
  settings = LoadSettings(*store_, NothingFound, [] { return std::string("F:\\Found"); });
  EXPECT_FALSE(settings.HasExpansion);
  EXPECT_TRUE(settings.ExpansionDeclined);
  SaveSettings(*store_, settings);
  EXPECT_TRUE(store_->HoldsValue(kExpansionDirValueName));
  ASSERT_TRUE(store_->ReadString(kExpansionDirValueName, stored));
  EXPECT_EQ(stored, "");
}

// The look in the platform's own store (the registry on Windows, the
// settings file elsewhere): absent, it is flat and not written; once set it
// round-trips, and then is written at every end; any case reads; a word this
// build does not know, or an empty one, reads as flat.
TEST_F(PlatformStoreTest, TheLookRoundTripsAndIsWrittenOnlyOnceSet) {
  TSettings settings = LoadSettings(*store_, NothingFound, NothingFound);
  EXPECT_EQ(settings.Look, TLook::Flat);
  SaveSettings(*store_, settings);
  EXPECT_FALSE(Holds(kLookValueName));
  settings.Look = TLook::Game;
  SaveSettings(*store_, settings);
  std::string stored;
  ASSERT_TRUE(store_->ReadString(kLookValueName, stored));
  EXPECT_EQ(stored, "game");
  EXPECT_EQ(LoadSettings(*store_, NothingFound, NothingFound).Look, TLook::Game);
  settings.Look = TLook::Flat;
  SaveSettings(*store_, settings);
  ASSERT_TRUE(store_->ReadString(kLookValueName, stored));
  EXPECT_EQ(stored, "flat");
  const struct {
    const char* stored;
    TLook read;
  } cases[] = {{"GAME", TLook::Game}, {"Flat", TLook::Flat}, {"", TLook::Flat}, {"shiny", TLook::Flat}, {"game ", TLook::Flat}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    ASSERT_TRUE(store_->WriteString(kLookValueName, c.stored));
    EXPECT_EQ(LoadSettings(*store_, NothingFound, NothingFound).Look, c.read);
  }
}

}  // namespace
