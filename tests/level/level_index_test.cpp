#include "level/LevelIndex.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "files/Files.h"
#include "files/ResourceLookup.h"
#include "fixtures/TempDir.h"
#include "level/Episode.h"
#include "writers/GobWriter.h"

namespace {

using Names = std::vector<std::string>;

TEpisode Episode(const std::string& text) {
  TempDir dir;
  TTextFile file(TFilePtr(new TDiskFile(dir.Write("episode.jk", text))));
  return ReadEpisode(file);
}

// What a player sees of the index: "NAME = MEMBER" for each level, the
// archive's folder left out; then what was skipped.
Names Listed(const TLevelIndex& index, const std::string& folder) {
  Names listed;
  for (const TLevelEntry& level : index.Levels) {
    std::string path = level.Path;
    if (path.rfind(folder, 0) == 0) path.erase(0, folder.size());
    listed.push_back(level.Name + " = " + path);
  }
  for (const TSkippedMember& skipped : index.Skipped) listed.push_back("skipped " + skipped.Path.substr(folder.size()));
  return listed;
}

const char kTwoLevels[] =
    "# an episode of two levels and a cut scene\r\n"
    "\"The Long # Road\"   # its title\r\n"
    "\r\n"
    "TYPE 1\r\n"
    "SEQ 3\r\n"
    "# <line> <cd> <level> <type> <file> <lightpow> <darkpow> <gotoA> <gotoB>\r\n"
    "10:\t1\t1\tLEVEL\tRoad.JKL\t0\t0\t20\t-1\r\n"
    "20 : 1 1 CUT 01.smk 0 0 30 -1\r\n"
    "30:  1   2  level  camp.jkl 0 0 -1 -1\r\n"
    "End\r\n"
    "40: 1 3 LEVEL after.jkl 0 0 -1 -1\r\n";

TEST(EpisodeTest, ReadsTheTitleAndTheLevelEntriesOnly) {
  const TEpisode episode = Episode(kTwoLevels);
  EXPECT_EQ(episode.Title, "The Long # Road");
  ASSERT_EQ(episode.Levels.size(), 2u);
  EXPECT_EQ(episode.Levels[0].File, "Road.JKL");
  EXPECT_EQ(episode.Levels[1].Number, 2);
  EXPECT_EQ(episode.LevelName("road.jkl"), "The Long # Road, level 1");
  EXPECT_EQ(episode.LevelName("CAMP.JKL"), "The Long # Road, level 2");
  EXPECT_EQ(episode.LevelName("after.jkl"), "");  // past the end
}

TEST(EpisodeTest, AnEpisodeOfOneLevelNamesItByTheTitleAndAnythingElseIsPassedOver) {
  const struct {
    const char* text;
    const char* title;
    const char* name;  // of one.jkl
  } cases[] = {
      {"\"Alone\"\nTYPE 1\nSEQ 1\n10: 1 1 LEVEL one.jkl 0 0 -1 -1\nend\n", "Alone", "Alone"},
      {"Unquoted title\n10: 1 1 LEVEL one.jkl\n", "Unquoted title", "Unquoted title"},
      // Entries too short, numbers that are none, a type missing: passed over.
      {"\"Odd\"\n10: 1 1 LEVEL\n20: 1 x LEVEL one.jkl\n30 1 1 LEVEL one.jkl\n", "Odd", ""},
      {"", "", ""},
      {"\"\"\n10: 1 1 LEVEL one.jkl\n", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const TEpisode episode = Episode(c.text);
    EXPECT_EQ(episode.Title, c.title);
    EXPECT_EQ(episode.LevelName("one.jkl"), c.name);
  }
}

class LevelIndexTest : public ::testing::Test {
 protected:
  void TearDown() override { CloseAllContainers(); }

  std::string Folder() const { return EpisodeFolder(dir_.Path("game")); }
  void WriteArchive(const std::string& name, const std::vector<GobMember>& members) {
    dir_.Write("game/Episode/" + name, BuildGob(members));
  }

  TempDir dir_;
};

// Archives by name, any case, .gob and .goo; in each the episode's levels in
// its order, then the others by name; levels outside "jkl\" and other files
// are no levels; then the loose levels.
TEST_F(LevelIndexTest, ListsEveryArchivesLevelsAsItsEpisodeNamesThemThenTheLooseOnes) {
  WriteArchive("b_pack.GOO", {{"episode.jk", kTwoLevels},
                              {"jkl\\extra.jkl", "x"},
                              {"jkl\\camp.jkl", "x"},
                              {"jkl\\road.jkl", "x"},
                              {"jkl\\ROAD.JKL", "a second member of the name"},
                              {"road.jkl", "not in jkl\\"},
                              {"jkl\\notes.txt", "x"}});
  WriteArchive("A_single.gob", {{"jkl\\zeta.jkl", "x"}, {"jkl\\alpha.jkl", "x"}});
  dir_.Write("game/Episode/readme.txt", "x");
  dir_.Write("game/Episode/jkl/loose.JKL", "x");
  dir_.Write("game/Episode/jkl/loose.txt", "x");

  const Names expected = {
      "alpha = A_single.gob>jkl\\alpha.jkl",
      "zeta = A_single.gob>jkl\\zeta.jkl",
      "The Long # Road, level 1 = b_pack.GOO>jkl\\road.jkl",
      "The Long # Road, level 2 = b_pack.GOO>jkl\\camp.jkl",
      "extra = b_pack.GOO>jkl\\extra.jkl",
      "loose = jkl\\loose.JKL",
  };
  EXPECT_EQ(Listed(TLevelIndexBuilder::BuildAll(dir_.Path("game")), Folder()), expected);

  // A slice at a time, the same.
  TLevelIndexBuilder builder(dir_.Path("game"));
  int steps = 1;
  while (!builder.Step(std::chrono::steady_clock::duration::zero())) ++steps;
  EXPECT_EQ(steps, 4);  // two archives, the loose folder, done
  EXPECT_EQ(Listed(builder.Index(), Folder()), expected);
  EXPECT_EQ(builder.Index().Levels.front().Archive, Folder() + "A_single.gob");
  EXPECT_EQ(builder.Index().Levels.back().Archive, "");
}

TEST_F(LevelIndexTest, WhatCannotBeReadIsSkippedAndTheRestListed) {
  WriteArchive("good.gob", {{"jkl\\good.jkl", "x"}});
  dir_.Write("game/Episode/bad.gob", "not an archive");
  const std::vector<GobMember> cut = {{"jkl\\whole.jkl", "x"}, {"jkl\\cut.jkl", std::string(100, 'x')}};
  std::string bytes = BuildGob(cut);
  bytes.resize(bytes.size() - 50);
  dir_.Write("game/Episode/cut.gob", bytes);
  // An episode that is no text a reader makes out still leaves the levels.
  WriteArchive("odd.gob", {{"episode.jk", std::string("\0\xff\n\n", 4)}, {"jkl\\odd.jkl", "x"}});

  EXPECT_EQ(Listed(TLevelIndexBuilder::BuildAll(dir_.Path("game")), Folder()),
            (Names{"whole = cut.gob>jkl\\whole.jkl", "good = good.gob>jkl\\good.jkl", "odd = odd.gob>jkl\\odd.jkl",
                   "skipped bad.gob", "skipped cut.gob>jkl\\cut.jkl"}));
}

// With the expansion's folder known, its episodes (.goo archives) and its
// loose levels follow the game's, each level marked as the expansion's;
// a folder taken away lists nothing and says nothing, until it is back.
TEST_F(LevelIndexTest, TheExpansionsLevelsFollowTheGamesMarkedAsItsOwn) {
  WriteArchive("JK1.GOB", {{"jkl\\01narshadda.jkl", "x"}});
  dir_.Write("game/Episode/jkl/mine.jkl", "x");
  dir_.Write("mots/Episode/JKM.GOO",
             BuildGob({{"episode.jk", "\"The Sith\"\n10: 1 1 LEVEL m2.jkl 0 0 -1 -1\n20: 1 2 LEVEL m1.jkl 0 0 -1 -1\n"},
                       {"jkl\\m1.jkl", "x"},
                       {"jkl\\m2.jkl", "x"}}));
  dir_.Write("mots/Episode/jkl/extra.jkl", "x");
  const std::string mots = EpisodeFolder(dir_.Path("mots"));

  TLevelIndexBuilder builder(dir_.Path("game"), dir_.Path("mots"));
  int steps = 1;
  while (!builder.Step(std::chrono::steady_clock::duration::zero())) ++steps;
  EXPECT_EQ(steps, 5);  // an archive and a loose folder a game, done
  std::vector<std::string> listed;
  for (const TLevelEntry& level : builder.Index().Levels) {
    listed.push_back(std::string(GameTitle(level.Game)) + ": " + level.Name + " = " + level.Path);
  }
  EXPECT_EQ(listed, (Names{"Jedi Knight: 01narshadda = " + Folder() + "JK1.GOB>jkl\\01narshadda.jkl",
                           "Jedi Knight: mine = " + Folder() + "jkl\\mine.jkl",
                           "Mysteries of the Sith: The Sith, level 1 = " + mots + "JKM.GOO>jkl\\m2.jkl",
                           "Mysteries of the Sith: The Sith, level 2 = " + mots + "JKM.GOO>jkl\\m1.jkl",
                           "Mysteries of the Sith: extra = " + mots + "jkl\\extra.jkl"}));
  EXPECT_EQ(builder.Index().Levels[2].Archive, mots + "JKM.GOO");

  const Names gameAlone = {"01narshadda = JK1.GOB>jkl\\01narshadda.jkl", "mine = jkl\\mine.jkl"};
  EXPECT_EQ(Listed(TLevelIndexBuilder::BuildAll(dir_.Path("game")), Folder()), gameAlone);
  TLevelIndexBuilder gone(dir_.Path("game"), dir_.Path("gone"));
  while (!gone.Step(std::chrono::hours(1))) {
  }
  EXPECT_EQ(Listed(gone.Index(), Folder()), gameAlone);
  EXPECT_FALSE(gone.SourcesChanged());
  dir_.Write("gone/Episode/JKM.GOO", BuildGob({{"jkl\\m1.jkl", "x"}}));
  EXPECT_TRUE(gone.SourcesChanged());
}

// A level's resources: its own archive first, then the game's archives; an
// expansion's level looks in the expansion's archives first (its own
// JKMRES.GOO in the game's archive's place, its other ones), then the
// game's.
TEST_F(LevelIndexTest, AnExpansionsLevelLooksInTheExpansionsArchivesFirst) {
  for (const char* archive : {"game/Resource/Res2.gob", "game/Resource/Res1hi.gob", "mots/Resource/JKMRES.GOO",
                              "mots/Resource/JKMsndLO.goo", "mots/Resource/readme.txt"}) {
    dir_.Write(archive, BuildGob({}));
  }
  TSettings settings;
  settings.GameDir = dir_.Path("game");
  settings.ExpansionDir = dir_.Path("mots");
  settings.HasExpansion = true;
  const std::string game = dir_.Path("game") + "\\Resource\\";
  const std::string mots = dir_.Path("mots") + "\\Resource\\";
  const std::string motsLevel = EpisodeFolder(dir_.Path("mots")) + "JKM.GOO>jkl\\m1.jkl";
  struct Case {
    const char* label;
    std::string level, expansionDir;
    std::string gameGob;
    Names others;
  } const cases[] = {
      {"the game's level", Folder() + "JK1.GOB>jkl\\01narshadda.jkl", dir_.Path("mots"), game + "Res2.gob",
       {game + "Res1hi.gob"}},
      {"the expansion's", motsLevel, dir_.Path("mots"), mots + "JKMRES.GOO",
       {mots + "JKMsndLO.goo", game + "Res2.gob", game + "Res1hi.gob"}},
      {"the expansion's, spelled with other separators and case",
       dir_.Path("mots") + "/EPISODE/jkm.goo>jkl\\m1.jkl", dir_.Path("mots"), mots + "JKMRES.GOO",
       {mots + "JKMsndLO.goo", game + "Res2.gob", game + "Res1hi.gob"}},
      {"the expansion's loose level", EpisodeFolder(dir_.Path("mots")) + "jkl\\extra.jkl", dir_.Path("mots"),
       mots + "JKMRES.GOO", {mots + "JKMsndLO.goo", game + "Res2.gob", game + "Res1hi.gob"}},
      {"the expansion's while it is not known", motsLevel, "", game + "Res2.gob", {game + "Res1hi.gob"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const TResourcePaths paths =
        LevelResourcePaths(settings.ResourcePaths(), settings.GameDir, c.level, c.expansionDir);
    EXPECT_EQ(paths.GameGobPath, c.gameGob);
    EXPECT_EQ(paths.OtherGobPaths, c.others);
    EXPECT_EQ(paths.ExpansionGobPath, mots + "JKMRES.GOO");
    const std::size_t gt = c.level.find('>');
    EXPECT_EQ(paths.LevelGobPath, gt == std::string::npos ? "" : c.level.substr(0, gt));
  }
}

TEST_F(LevelIndexTest, NoEpisodeFolderIsNoLevelsAndAChangeOnDiskIsSeen) {
  TLevelIndexBuilder none(dir_.Path("game"));
  while (!none.Step(std::chrono::hours(1))) {
  }
  EXPECT_TRUE(none.Index().Levels.empty());
  EXPECT_TRUE(none.Index().Skipped.empty());

  WriteArchive("one.gob", {{"jkl\\one.jkl", "x"}});
  EXPECT_TRUE(none.SourcesChanged());  // the folder came

  TLevelIndexBuilder one(dir_.Path("game"));
  EXPECT_FALSE(one.SourcesChanged());
  WriteArchive("one.gob", {{"jkl\\one.jkl", "x"}, {"jkl\\two.jkl", "y"}});
  EXPECT_TRUE(one.SourcesChanged());  // the archive grew

  TLevelIndexBuilder loose(dir_.Path("game"));
  std::filesystem::remove(dir_.Path("game/Episode/one.gob"));
  EXPECT_TRUE(loose.SourcesChanged());  // an archive went
}

}  // namespace
