#include "files/GameFolderSearch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/Ascii.h"
#include "files/SteamLibraryFolders.h"
#include "fixtures/FakeSteam.h"
#include "fixtures/TempDir.h"
#ifdef _WIN32
#include <windows.h>
#endif

namespace {

const std::string kInSteam = "\\steamapps\\common\\Star Wars Jedi Knight";
const std::string kInGog = "\\Star Wars Jedi Knight - Dark Forces 2";

// Steam's folder and a second library it lists, GOG's folder, all in a
// folder of the test's own.
class FakeStores : public ::testing::Test {
 protected:
  void SetUp() override {
    steam_ = dir_.MakeFolder("Steam");
    library_ = dir_.MakeFolder("SteamLibrary");
    gog_ = dir_.MakeFolder("GOG Games");
  }

  void WriteLibraryList(const std::string& text) const { dir_.Write("Steam\\steamapps\\libraryfolders.vdf", text); }
  TGameSearchRoots Roots() const { return {{steam_}, {gog_}}; }

  TempDir dir_;
  std::string steam_, library_, gog_;
};

TEST_F(FakeStores, TheGameIsFoundInALibraryThatSteamLists) {
  WriteLibraryList(LibraryListNaming({steam_, library_}));
  const std::string game = WriteGameFolder(dir_, "SteamLibrary" + kInSteam);
  EXPECT_EQ(FindGameFolder(Roots()), game);
}

// Every library once, in order: Steam's folders (each followed by the
// libraries it lists), then GOG's.
TEST_F(FakeStores, CandidatesComeInOrderEachFolderOnce) {
  const std::string second = dir_.MakeFolder("Steam2");
  const std::string other = dir_.MakeFolder("Other");
  const std::string galaxy = dir_.MakeFolder("GOG Galaxy\\Games");
  WriteLibraryList(LibraryListNaming({steam_, library_, library_ + "\\", UpperCaseASCII(library_)}));
  dir_.Write("Steam2\\steamapps\\libraryfolders.vdf", LibraryListNaming({library_, other}));
  const TGameSearchRoots roots{{steam_, steam_ + "/", "", second}, {gog_, gog_ + "\\", galaxy}};
  EXPECT_EQ(GameFolderCandidates(roots),
            (std::vector<std::string>{dir_.Path("Steam" + kInSteam), dir_.Path("SteamLibrary" + kInSteam),
                                      dir_.Path("Steam2" + kInSteam), dir_.Path("Other" + kInSteam),
                                      dir_.Path("GOG Games" + kInGog), dir_.Path("GOG Galaxy\\Games" + kInGog)}));
}

TEST_F(FakeStores, TheFirstFolderWithTheArchiveWins) {
  struct Case {
    const char* label;
    std::vector<std::string> games;  // game folders written, under the test's folder
    std::optional<std::string> found;
  } const cases[] = {
      {"Steam's own folder before its libraries", {"SteamLibrary" + kInSteam, "Steam" + kInSteam}, "Steam" + kInSteam},
      {"Steam before GOG", {"GOG Games" + kInGog, "SteamLibrary" + kInSteam}, "SteamLibrary" + kInSteam},
      {"GOG alone", {"GOG Games" + kInGog}, "GOG Games" + kInGog},
      {"the names in any case", {"SteamLibrary\\SteamApps\\Common\\star wars jedi knight"}, "SteamLibrary" + kInSteam},
      {"a game folder elsewhere", {"SteamLibrary\\steamapps\\common\\Jedi Knight"}, std::nullopt},
      {"nowhere", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    dir.Write("Steam\\steamapps\\libraryfolders.vdf",
              LibraryListNaming({dir.Path("Steam"), dir.Path("SteamLibrary")}));
    for (const std::string& game : c.games) WriteGameFolder(dir, game);
    EXPECT_EQ(FindGameFolder({{dir.Path("Steam")}, {dir.Path("GOG Games")}}), c.found ? dir.Path(*c.found) : "");
  }
}

TEST_F(FakeStores, AnArchiveThatIsNoFileIsNotTheGame) {
  WriteLibraryList(LibraryListNaming({library_}));
  dir_.MakeFolder("SteamLibrary" + kInSteam + "\\Resource\\Res2.gob");
  EXPECT_EQ(FindGameFolder(Roots()), "");
}

// A library list that cannot be read names no library: with the game only
// in the library it names, nothing is found.
TEST_F(FakeStores, ADamagedLibraryListChangesNothing) {
  WriteGameFolder(dir_, "SteamLibrary" + kInSteam);
  const std::string list = LibraryListNaming({steam_, library_});
  const std::size_t libraryPath = list.find("SteamLibrary");
  struct Case {
    const char* label;
    std::string text;
  } const cases[] = {
      {"cut inside the library's path", list.substr(0, libraryPath)},
      {"a NUL before the library", list.substr(0, libraryPath - 20) + '\0' + list.substr(libraryPath - 20)},
      {"binary", std::string("\x00\x01\x02\x03\xff\xfe", 6) + list},
      {"a brace too many before it", "\"libraryfolders\" { } }" + list.substr(list.find('{') + 1)},
      {"past the size read", "// " + std::string(kMaxLibraryFileBytes, '.') + "\n" + list},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    WriteLibraryList(c.text);
    EXPECT_EQ(FindGameFolder(Roots()), "");
  }
  WriteLibraryList(list);
  EXPECT_EQ(FindGameFolder(Roots()), dir_.Path("SteamLibrary" + kInSteam));
}

#ifdef _WIN32
// The platform's places on Windows, as far as the environment names them:
// GOG's under every Program Files folder.
TEST_F(FakeStores, GogIsLookedForUnderTheProgramFilesFolders) {
  const char* const names[] = {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432"};
  std::vector<std::optional<std::string>> saved;
  for (const char* name : names) {
    char value[MAX_PATH + 1] = {};
    const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    saved.push_back(length > 0 && length < sizeof value ? std::optional<std::string>(value) : std::nullopt);
  }
  SetEnvironmentVariableA("ProgramFiles", (dir_.Path("PF64") + "\\").c_str());
  SetEnvironmentVariableA("ProgramFiles(x86)", dir_.Path("PF32").c_str());
  SetEnvironmentVariableA("ProgramW6432", nullptr);
  const TGameSearchRoots roots = PlatformGameSearchRoots();
  for (std::size_t i = 0; i < saved.size(); ++i) {
    SetEnvironmentVariableA(names[i], saved[i] ? saved[i]->c_str() : nullptr);
  }

  ASSERT_EQ(roots.GogFolders,
            (std::vector<std::string>{"C:\\GOG Games", dir_.Path("PF64"), dir_.Path("PF64\\GOG Galaxy\\Games"),
                                      dir_.Path("PF32"), dir_.Path("PF32\\GOG Galaxy\\Games")}));
  const std::string game = WriteGameFolder(dir_, "PF32\\GOG Galaxy\\Games" + kInGog);
  // Past C:\GOG Games, which is the machine's own.
  EXPECT_EQ(FindGameFolder({{}, {roots.GogFolders.begin() + 1, roots.GogFolders.end()}}), game);
}
#else
// The platform's places on POSIX: Steam under the home folder.
TEST_F(FakeStores, SteamIsLookedForInTheHomeFolder) {
  const char* previous = std::getenv("HOME");
  const std::string saved = previous ? previous : "";
  ::setenv("HOME", dir_.Path().c_str(), 1);
  dir_.Write(".local/share/Steam/steamapps/libraryfolders.vdf", LibraryListNaming({library_}));
  const std::string game = WriteGameFolder(dir_, "SteamLibrary" + kInSteam);
  const std::string found = FindGameFolder(PlatformGameSearchRoots());
  const TGameSearchRoots roots = PlatformGameSearchRoots();
  if (previous) {
    ::setenv("HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("HOME");
  }
  EXPECT_EQ(found, game);
  EXPECT_EQ(roots.SteamFolders.at(0), dir_.Path(".steam/steam"));
  EXPECT_TRUE(roots.GogFolders.empty());
}
#endif

}  // namespace
