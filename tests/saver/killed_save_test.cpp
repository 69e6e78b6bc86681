// A save killed at any moment: a child process saves the settings without
// end, two complete sets of them in turn, and is killed (SIGKILL) after a
// random while, fifty times. Every time, the settings file is byte for byte
// the one of a complete save: the settings as they were before, or either
// set. A save that wrote its values one at a time, or wrote the file in
// place, would be caught here with a game folder of one set beside the
// character of the other, or a file cut short.
#include "saver/StartupSettings.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "fixtures/TempDir.h"
#include "platform/posix/FileSettingsStore.h"

namespace {

struct TSettingsSet {
  const char* gameDir;
  const char* character;
  const char* animation;
  bool tour;

  TSettings Settings() const {
    TSettings settings;
    settings.GameDir = gameDir;
    settings.CharacterMember = character;
    settings.AnimationMember = animation;
    settings.TourCast = tour;
    return settings;
  }
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(KilledSave, LeavesTheOldSettingsOrTheNewOnesWhole) {
  TempDir dir;
  const std::string path = dir.Path("morvane/settings.ini");
  TFileSettingsStore store(path);
  const TSettingsSet sets[] = {
      {"/games/Jedi Knight", "3do\\pim.3do", "3do\\key\\pimhover.key", true},  // what was there before
      {"/mnt/other/Jedi Knight (first)", "3do\\ky.3do", "3do\\key\\kyfall.key", false},
      {"/srv/a much longer folder name for the second set/Jedi Knight", "3do\\probe.3do",
       "3do\\key\\probehover.key", true},
  };
  // The file each complete save leaves, once the store holds every value
  // (the first set's defaults are then written too); the one from before
  // the kills last.
  std::string files[3];
  for (int i : {0, 1, 2, 0}) {
    SaveSettings(store, sets[i].Settings());
    files[i] = ReadFile(path);
  }
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);  // kept through every save

  std::random_device entropy;
  const unsigned seed = entropy();
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayMicroseconds(0, 100000);
  int left[3] = {0, 0, 0};
  for (int kill = 0; kill < 50; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill) + ", seed " + std::to_string(seed));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 1;; i = 3 - i) {
        SaveSettings(store, sets[i].Settings());
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    const std::string now = ReadFile(path);
    int which = -1;
    for (int i = 0; i < 3; ++i) {
      if (now == files[i]) which = i;
    }
    ASSERT_GE(which, 0) << "the settings file after the kill:\n" << now;
    ++left[which];
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
  }
  // Each kill inside a save leaves its temporary file behind; the settings
  // file is whole all the same.
  int temporaries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path("morvane"))) {
    if (entry.path().filename() != "settings.ini") ++temporaries;
  }
  std::printf("killed save: of 50 kills, %d left the settings as before them, %d the first set, %d the second; "
              "%d temporary files left\n", left[0], left[1], left[2], temporaries);
}

}  // namespace
