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
      // Any folder of steamapps\common that holds the archive is the game's.
      {"under another name", {"SteamLibrary\\steamapps\\common\\Jedi Knight"},
       "SteamLibrary\\steamapps\\common\\Jedi Knight"},
      {"outside steamapps\\common", {"SteamLibrary\\Jedi Knight", "SteamLibrary\\steamapps\\Jedi Knight"},
       std::nullopt},
      {"a folder deeper in steamapps\\common", {"SteamLibrary\\steamapps\\common\\Games\\Jedi Knight"},
       std::nullopt},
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

// In a library, the folder Steam is known to make for the game, then the
// one the app's manifest names, then every folder of steamapps\common by
// name (ASCII case ignored), each once; for the expansion, whose folder's
// name is not known, its manifest's first.
TEST_F(FakeStores, ALibrarysCandidatesAreTheKnownNameTheManifestsThenEveryFolder) {
  WriteLibraryList(LibraryListNaming({library_}));
  const std::string common = "SteamLibrary\\steamapps\\common\\";
  for (const char* folder : {"b", "A", "Star Wars Jedi Knight", "c"}) dir_.MakeFolder(common + folder);
  dir_.Write("SteamLibrary\\steamapps\\appmanifest_32380.acf", AppManifestNaming("32380", "c"));
  dir_.Write("SteamLibrary\\steamapps\\appmanifest_32390.acf", AppManifestNaming("32390", "b"));
  dir_.Write(common + "notes.txt", "a file, not a folder");
  const auto in = [&](const std::vector<std::string>& names) {
    std::vector<std::string> paths;
    for (const std::string& name : names) paths.push_back(dir_.Path(common + name));
    return paths;
  };
  // Steam's own folder, a library too, holds nothing but the folder Steam
  // would make there.
  std::vector<std::string> game = in({"Star Wars Jedi Knight", "c", "A", "b"});
  game.insert(game.begin(), dir_.Path("Steam\\steamapps\\common\\Star Wars Jedi Knight"));
  EXPECT_EQ(GameFolderCandidates({{steam_}, {}}), game);
  EXPECT_EQ(GameFolderCandidates({{steam_}, {}}, kSoughtExpansion), in({"b", "A", "c", "Star Wars Jedi Knight"}));
}

// A library holding both games under names the search does not know: each
// is found by what it holds, with its app's manifest or without (one that
// is damaged before its folder's name names none); a manifest names the
// game's folder before any other holding its archive. Then GOG's folders.
TEST_F(FakeStores, TheGameAndTheExpansionAreFoundByWhatTheyHold) {
  const std::string common = "SteamLibrary\\steamapps\\common\\";
  const std::string manifests = "SteamLibrary\\steamapps\\";
  const std::string jkManifest = AppManifestNaming("32380", "JK DF2");
  const std::string motsManifest = AppManifestNaming("32390", "Sith");
  const std::string gogGame = "GOG Games\\Star Wars Jedi Knight - Dark Forces 2";
  const std::string gogExpansion = "GOG Games\\Star Wars Jedi Knight - Mysteries of the Sith";
  struct Case {
    const char* label;
    std::vector<std::string> games, expansions;  // folders written
    std::vector<std::pair<std::string, std::string>> manifests;  // name under steamapps, text
    std::optional<std::string> game, expansion;
  } const cases[] = {
      {"no manifests", {common + "JK DF2"}, {common + "Sith"}, {}, common + "JK DF2", common + "Sith"},
      {"no manifests, a copy of the game first by name", {common + "JK DF2", common + "A copy"}, {common + "Sith"},
       {}, common + "A copy", common + "Sith"},
      {"the manifests name them",
       {common + "JK DF2", common + "A copy"},
       {common + "Sith", common + "A Sith copy"},
       {{"appmanifest_32380.acf", jkManifest}, {"appmanifest_32390.acf", motsManifest}},
       common + "JK DF2",
       common + "Sith"},
      {"the game's manifest cut before its folder's name",
       {common + "JK DF2", common + "A copy"},
       {common + "Sith", common + "A Sith copy"},
       {{"appmanifest_32380.acf", jkManifest.substr(0, jkManifest.find("installdir"))},
        {"appmanifest_32390.acf", motsManifest}},
       common + "A copy",
       common + "Sith"},
      {"a manifest naming a folder that does not hold the game", {common + "JK DF2"}, {common + "Sith"},
       {{"appmanifest_32380.acf", AppManifestNaming("32380", "Sith")},
        {"appmanifest_32390.acf", AppManifestNaming("32390", "JK DF2")}},
       common + "JK DF2", common + "Sith"},
      {"a manifest whose name climbs out", {common + "JK DF2", "SteamLibrary\\Elsewhere"}, {},
       {{"appmanifest_32380.acf", AppManifestNaming("32380", "..\\..\\Elsewhere")}}, common + "JK DF2",
       std::nullopt},
      {"the game alone is no expansion", {common + "JK DF2"}, {}, {}, common + "JK DF2", std::nullopt},
      {"GOG's folders", {gogGame}, {gogExpansion}, {}, gogGame, gogExpansion},
      {"Steam before GOG", {gogGame, common + "JK DF2"}, {gogExpansion, common + "Sith"}, {}, common + "JK DF2",
       common + "Sith"},
      {"the game in Steam, the expansion from GOG", {common + "JK DF2"}, {gogExpansion}, {}, common + "JK DF2",
       gogExpansion},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    dir.Write("Steam\\steamapps\\libraryfolders.vdf", LibraryListNaming({dir.Path("Steam"), dir.Path("SteamLibrary")}));
    for (const std::string& game : c.games) WriteGameFolder(dir, game);
    for (const std::string& expansion : c.expansions) WriteExpansionFolder(dir, expansion);
    for (const auto& [name, text] : c.manifests) dir.Write(manifests + name, text);
    const TGameSearchRoots roots{{dir.Path("Steam")}, {dir.Path("GOG Games")}};
    EXPECT_EQ(FindGameFolder(roots), c.game ? dir.Path(*c.game) : "");
    EXPECT_EQ(FindExpansionFolder(roots), c.expansion ? dir.Path(*c.expansion) : "");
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
