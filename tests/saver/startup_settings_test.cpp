#include "saver/StartupSettings.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "platform/SettingsStore.h"

namespace {

// A store in memory: a key that may be missing, holding named values.
class MemoryStore : public TSettingsStore {
 public:
  bool keyExists = false;
  bool canCreate = true;
  std::map<std::string, std::string> values;
  int writes = 0;

  bool ReadString(const std::string& name, std::string& value) override {
    if (!keyExists) return false;
    const auto it = values.find(name);
    value = it == values.end() ? std::string() : it->second;
    return true;
  }
  bool WriteString(const std::string& name, const std::string& value) override {
    if (!keyExists && !canCreate) return false;
    keyExists = true;
    values[name] = value;
    ++writes;
    return true;
  }
};

constexpr TWindowHandle kForeground = 0x5150;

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
      {{"/p", "1234"}, 4, 0},
      {{"/P", "not a number"}, 4, 0},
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
    SaverMode = 0;
    ParentWindow = 77;
    ParseCommandLine(c.args, [] { return kForeground; });
    EXPECT_EQ(SaverMode, c.mode);
    EXPECT_EQ(ParentWindow, c.parent);
  }
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { GlobalVarsStartup(); }
  void TearDown() override { GlobalVarsShutdown(); }
};

TEST_F(SettingsTest, DefaultsFollowFromTheGameFolders) {
  EXPECT_EQ(GameDir, "C:\\Games\\Jedi Knight");
  EXPECT_EQ(ExpansionDir, "C:\\Games\\Mysteries of the Sith");
  EXPECT_EQ(GameGobPath, "C:\\Games\\Jedi Knight\\Resource\\Res2.gob");
  EXPECT_EQ(ExpansionGobPath, "C:\\Games\\Mysteries of the Sith\\Resource\\jkmres.goo");
  EXPECT_EQ(ModelPath, "C:\\Games\\Jedi Knight\\Resource\\Res2.gob>3do\\ky.3do");
  EXPECT_EQ(AnimationPath, "C:\\Games\\Jedi Knight\\Resource\\Res2.gob>3do\\key\\kyfall.key");
  EXPECT_EQ(ModelRootDir, "");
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
      {"key without the value: empty", true, std::nullopt, ""},
      {"empty value", true, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    GlobalVarsStartup();
    MemoryStore store;
    store.keyExists = c.keyExists;
    if (c.stored) store.values[kGameDirValueName] = *c.stored;
    LoadSettings(store);
    EXPECT_EQ(GameDir, c.gameDir);
    EXPECT_EQ(GameGobPath, c.gameDir + "\\Resource\\Res2.gob");
    EXPECT_EQ(ExpansionGobPath, "");  // the expansion's archive is never searched
    EXPECT_EQ(ModelPath, c.gameDir + "\\Resource\\Res2.gob>3do\\ky.3do");
    EXPECT_EQ(AnimationPath, c.gameDir + "\\Resource\\Res2.gob>3do\\key\\kyfall.key");
    EXPECT_EQ(ExpansionDir, "C:\\Games\\Mysteries of the Sith");
  }
}

TEST_F(SettingsTest, StartupAndShutdownWriteTheGameFolderBackInEveryMode) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{}, {"/c"}, {"/s"}, {"/p", "1"}, {"/a", "1"}}) {
    SCOPED_TRACE(args.empty() ? std::string("(no arguments)") : args[0]);
    GlobalVarsStartup();
    MemoryStore store;  // first run: nothing stored yet
    KessviewInitStartup(args, store);
    KessviewInitShutdown(store);
    EXPECT_EQ(store.writes, 1);
    EXPECT_EQ(store.values[kGameDirValueName], "C:\\Games\\Jedi Knight");
  }

  MemoryStore store;
  store.keyExists = true;
  store.values[kGameDirValueName] = "E:\\Jedi";
  KessviewInitStartup({"/s"}, store);
  GameDir = "F:\\Chosen";  // as the dialog's OK would
  KessviewInitShutdown(store);
  EXPECT_EQ(store.values[kGameDirValueName], "F:\\Chosen");
}

TEST_F(SettingsTest, AStoreThatCannotBeWrittenIsPassedOverSilently) {
  MemoryStore store;
  store.canCreate = false;
  EXPECT_NO_THROW(SaveSettings(store));
  EXPECT_EQ(store.writes, 0);
}

TEST_F(SettingsTest, ShutdownClearsTheTextSettings) {
  GlobalVarsShutdown();
  for (const std::string* s : {&GameDir, &ExpansionDir, &GameGobPath, &ExpansionGobPath, &ModelPath, &AnimationPath,
                               &ModelRootDir}) {
    EXPECT_EQ(*s, "");
  }
}

}  // namespace
