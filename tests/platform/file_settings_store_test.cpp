#include "platform/posix/FileSettingsStore.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/settings_values.h"

namespace {

class FileSettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/morvane-settings-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/morvane/settings.ini";
  }
  void TearDown() override { ASSERT_EQ(std::system(("rm -rf '" + dir_ + "'").c_str()), 0); }

  void WriteFile(const std::string& contents) {
    ::mkdir((dir_ + "/morvane").c_str(), 0755);
    std::ofstream(path_, std::ios::binary) << contents;
  }
  std::string ReadFile() {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::vector<std::string> FolderEntries() {
    std::vector<std::string> names;
    if (DIR* d = ::opendir((dir_ + "/morvane").c_str())) {
      while (const dirent* e = ::readdir(d)) {
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
      }
      ::closedir(d);
    }
    return names;
  }

  std::string dir_;
  std::string path_;
};

TEST_F(FileSettingsStoreTest, MissingFileIsAKeyThatCannotBeOpened) {
  TFileSettingsStore store(path_);
  std::string value = "unchanged";
  EXPECT_FALSE(store.ReadString("JK_DIR", value));
  EXPECT_EQ(value, "unchanged");
}

TEST_F(FileSettingsStoreTest, FileWithoutTheValueGivesTheEmptyString) {
  WriteFile("# Morvane Screen Saver settings\nOTHER=1\n");
  TFileSettingsStore store(path_);
  std::string value = "unchanged";
  EXPECT_TRUE(store.ReadString("JK_DIR", value));
  EXPECT_EQ(value, "");
}

TEST_F(FileSettingsStoreTest, ValuesReadBackUnchanged) {
  TFileSettingsStore store(path_);
  for (const std::string& written : RoundTripSettingValues()) {
    SCOPED_TRACE(written.substr(0, 40));
    ASSERT_TRUE(store.WriteString("JK_DIR", written));
    std::string read = "stale";
    ASSERT_TRUE(TFileSettingsStore(path_).ReadString("JK_DIR", read));
    EXPECT_EQ(read, written);
  }
  // Only the settings file is left: the temporary files were renamed over it.
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"settings.ini"});
}

TEST_F(FileSettingsStoreTest, WritingKeepsOtherLinesAndReadsFilesWrittenByHand) {
  WriteFile("; a note\r\nOTHER=keep me\r\nJK_DIR=C:\\old\r\n");
  TFileSettingsStore store(path_);
  std::string value;
  ASSERT_TRUE(store.ReadString("JK_DIR", value));
  EXPECT_EQ(value, "C:\\old");  // CR LF endings from a Windows editor
  ASSERT_TRUE(store.WriteString("JK_DIR", "C:\\new 100%"));
  EXPECT_EQ(ReadFile(), "; a note\r\nOTHER=keep me\r\nJK_DIR=C:\\new 100%25\r\n");

  // Only the setting's own line changes: a value that ends in a carriage
  // return of its own (before the CR LF) keeps it, however often another
  // setting is written; a last line without its line feed gets one before
  // the new line.
  WriteFile("OTHER=x\r\r\nLAST=y");
  std::string other;
  for (int write = 0; write < 2; ++write) {
    ASSERT_TRUE(store.WriteString("JK_DIR", "C:\\jk"));
    ASSERT_TRUE(store.ReadString("OTHER", other));
    EXPECT_EQ(other, "x\r");
  }
  EXPECT_EQ(ReadFile(), "OTHER=x\r\r\nLAST=y\nJK_DIR=C:\\jk\n");

  WriteFile("JK_DIR=50% off %4\n");  // a "%" that starts no escape is kept
  ASSERT_TRUE(store.ReadString("JK_DIR", value));
  EXPECT_EQ(value, "50% off %4");
}

TEST_F(FileSettingsStoreTest, SomethingElseInThePlaceOfTheFileIsNotReplaced) {
  ASSERT_EQ(::mkdir((dir_ + "/morvane").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(path_.c_str(), 0755), 0);  // a folder named settings.ini
  TFileSettingsStore store(path_);
  std::string value = "unchanged";
  EXPECT_FALSE(store.ReadString("JK_DIR", value));
  EXPECT_FALSE(store.WriteString("JK_DIR", "x"));

  TFileSettingsStore nowhere("");
  EXPECT_FALSE(nowhere.ReadString("JK_DIR", value));
  EXPECT_FALSE(nowhere.WriteString("JK_DIR", "x"));
  EXPECT_EQ(value, "unchanged");
}

// The new file takes the old one's place with its permissions: a settings
// file its owner made private stays private. A new file is readable by all.
TEST_F(FileSettingsStoreTest, ReplacingTheFileKeepsItsPermissions) {
  TFileSettingsStore store(path_);
  ASSERT_TRUE(store.WriteString("JK_DIR", "C:\\first"));
  struct stat st {};
  ASSERT_EQ(::stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
  for (const mode_t mode : {0600, 0640, 0444, 0755}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(::chmod(path_.c_str(), mode), 0);
    ASSERT_TRUE(store.WriteStrings({{"JK_DIR", "C:\\next"}, {"TOUR", "1"}}));
    ASSERT_EQ(::stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode);
  }
  EXPECT_EQ(ReadFile(), "# Morvane Screen Saver settings\nJK_DIR=C:\\next\nTOUR=1\n");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"settings.ini"});
}

TEST(DefaultSettingsPathTest, FollowsXdgConfigHomeThenHome) {
  const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
  const char* oldHome = std::getenv("HOME");
  const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";

  ::setenv("HOME", "/home/player", 1);
  ::setenv("XDG_CONFIG_HOME", "/xdg", 1);
  EXPECT_EQ(DefaultSettingsPath(), "/xdg/morvane/settings.ini");
  ::setenv("XDG_CONFIG_HOME", "relative/dir", 1);  // not absolute: ignored
  EXPECT_EQ(DefaultSettingsPath(), "/home/player/.config/morvane/settings.ini");
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(DefaultSettingsPath(), "/home/player/.config/morvane/settings.ini");

  oldXdg ? ::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
  oldHome ? ::setenv("HOME", savedHome.c_str(), 1) : ::unsetenv("HOME");
}

}  // namespace
