#include "level/LevelIndex.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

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
