#include "scene/CastIndex.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/Settings.h"
#include "files/ResourceLookup.h"
#include "fixtures/TempDir.h"
#include "model/Model3do.h"
#include "scene/ScenePlacement.h"
#include "writers/GobWriter.h"
#include "writers/ModelTextWriter.h"

namespace {

using Names = std::vector<std::string>;

const Names kKyNodes = {"$$$DUMMY", "K_HIP", "K_TORSO", "K_HEAD", "K_LARM", "K_RARM", "WEAPON"};
const Names kStNodes = {"$$$DUMMY", "ST_HIP", "ST_TORSO", "ST_HEAD", "ST_GUN", "WEAPON"};

// A figure: one small mesh a node, every node under the first.
std::string Figure(const Names& nodes) {
  Model3do model;
  model.Materials = {"dflt.mat"};
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    model.Meshes.push_back(
        {nodes[i] + "_M", {"0 0 0", "0.1 0 0", "0 0.1 0"}, {}, {"0 0x0000 4 3 3 0.0 3 0,0 1,0 2,0"}});
    model.Nodes.push_back({nodes[i], static_cast<int>(i), i == 0 ? -1 : 0});
  }
  return Build3do(model);
}

// Meshes and no hierarchy: a prop.
std::string Prop() {
  Model3do model;
  model.Meshes.push_back({"GUN", {"0 0 0", "0.1 0 0", "0 0.1 0"}, {}, {"0 0x0000 4 3 3 0.0 3 0,0 1,0 2,0"}});
  return Build3do(model);
}

std::string Moving(const Names& tracks, int frames = 10, int fps = 15) {
  Animation animation;
  animation.Frames = frames;
  animation.Fps = fps;
  for (const std::string& name : tracks) animation.Tracks.push_back({name, {{0}}});
  return BuildKey(animation);
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

// The index reduced to what a test compares: each list as paths, each
// character as "MODEL: ANIM, ANIM".
struct TIndexText {
  Names Characters, Others, Unfitted, Skipped;
  bool operator==(const TIndexText&) const = default;
};

TIndexText Text(const TCastIndex& index, const std::string& prefix) {
  const auto shorter = [&](const std::string& path) {
    return path.compare(0, prefix.size(), prefix) == 0 ? path.substr(prefix.size()) : path;
  };
  TIndexText text;
  for (const TCastModel& model : index.Characters) {
    std::string line = shorter(model.Path) + ":";
    for (const TCastAnimation& animation : model.Animations) line += " " + shorter(animation.Path);
    text.Characters.push_back(line);
  }
  for (const TCastModel& model : index.Others) text.Others.push_back(shorter(model.Path));
  for (const std::string& path : index.UnfittedAnimations) text.Unfitted.push_back(shorter(path));
  for (const TSkippedMember& skipped : index.Skipped) {
    text.Skipped.push_back(shorter(skipped.Path) + " - " + skipped.Reason);
  }
  return text;
}

void PrintTo(const TIndexText& text, std::ostream* out) {
  for (const auto& [title, list] : {std::pair{"characters", &text.Characters}, {"others", &text.Others},
                                    {"unfitted", &text.Unfitted}, {"skipped", &text.Skipped}}) {
    *out << "\n" << title << ":";
    for (const std::string& line : *list) *out << "\n  " << line;
  }
}

class CastIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CloseAllContainers();
    paths.ModelRootDir.clear();
    paths.GameGobPath = dir.Path("Res2.gob");
    paths.ExpansionGobPath.clear();
  }
  void TearDown() override {
    CloseAllContainers();
  }

  // A game archive of two characters, their animations, two models that no
  // animation fits, and the damage real archives show.
  void WriteGameArchive() {
    const std::vector<GobMember> members = {
        {"3do\\ky.3do", Figure(kKyNodes)},
        {"3do\\st.3do", Figure(kStNodes)},
        {"3DO\\KY.3DO", "a second member of a name: the lookup never reaches it"},
        {"3do\\statue.3do", Figure({"$$$DUMMY", "STATUE"})},
        {"3do\\gun.3do", Prop()},
        {"3do\\broken.3do", Replaced(Figure(kKyNodes), "MATERIALS 1", "MATERIALS x")},
        {"3do\\..\\escape.3do", Figure(kKyNodes)},
        {"3do\\empty.3do", ""},
        {"3do\\key\\kywalk.key", Moving({"$$$DUMMY", "K_HIP", "K_TORSO", "K_HEAD", "K_LARM", "K_RARM", "WEAPON"}, 40)},
        {"3do\\key\\kyupper.key", Moving({"K_TORSO", "K_HEAD", "K_LARM", "K_RARM"}, 12, 30)},
        {"3do\\key\\stfire.key", Moving({"$$$DUMMY", "ST_HIP", "ST_TORSO", "ST_HEAD", "ST_GUN", "WEAPON"})},
        {"3do\\key\\stray.key", Moving({"$$$DUMMY", "WEAPON", "TK_HEAD", "TK_HIPS", "TK_TORSO"})},
        {"3do\\key\\nothing.key", Moving({})},
        {"3do\\kyfall.key", Moving(kKyNodes)},  // not in the animations' folder
        {"mat\\dflt.mat", "MAT filler"},
        {"3do\\key\\cut.key", Moving(kKyNodes)},  // the archive is cut inside it
    };
    GobOptions cut;
    cut.TruncateAt = BuildGob(members).size() - 20;
    WriteBytesToFile(paths.GameGobPath, BuildGob(members, cut));
  }

  TempDir dir;
  TResourcePaths paths;
};

TEST_F(CastIndexTest, CharactersWithTheirAnimationsTheRestApartAndTheDamageCounted) {
  WriteGameArchive();
  const TIndexText expected = {
      {"ky.3do: key\\kywalk.key key\\kyupper.key", "st.3do: key\\stfire.key"},
      {"gun.3do", "statue.3do"},
      {"key\\stray.key"},
      {"..\\escape.3do - the resource lookup refuses its name: it is absolute or climbs out of its folder",
       "key\\cut.key - its data lies outside the archive: the archive is cut short or its directory damaged",
       "key\\nothing.key - no tracks were read: it animates nothing",
       "broken.3do - 'X' is not a valid integer value",
       "empty.3do - no meshes and no nodes were read: it shows nothing"},
  };
  const TCastIndex index = TCastIndexBuilder::BuildAll(paths);
  EXPECT_EQ(Text(index, paths.GameGobPath + ">3do\\"), expected);

  ASSERT_EQ(index.Characters.size(), 2u);
  const TCastModel& ky = index.Characters[0];
  EXPECT_EQ(ky.Path, paths.GameGobPath + ">3do\\ky.3do");
  EXPECT_EQ(ky.Nodes, 7);
  ASSERT_EQ(ky.Animations.size(), 2u);
  const TCastAnimation& upper = ky.Animations[1];
  EXPECT_EQ(upper.Frames, 12);
  EXPECT_EQ(upper.Fps, 30);
  EXPECT_EQ(upper.Fit.TrackRatio(), 1.0);
  EXPECT_EQ(upper.Fit.NodeRatio(), 4.0 / 6.0);
  EXPECT_EQ(ky.Animations[0].Fit.NodeRatio(), 1.0);
  EXPECT_EQ(index.Others[0].Nodes, 0);
}

// Loose files come first, as the lookup finds them: in the model root
// itself, in its 3do folder, and in its animation folder (which the lookup
// joins with a backslash of its own), then in a key folder beside the models
// (a mod pack's layout); a loose copy hides the archive's.
TEST_F(CastIndexTest, LooseFilesBeforeTheArchives) {
  WriteBytesToFile(paths.GameGobPath, BuildGob({{"3do\\st.3do", Figure({"OLD_NODE"})},
                                          {"3do\\key\\stfire.key", Moving(kStNodes)},
                                          {"3do\\key\\kywalk.key", Moving({"K_HIP"})}}));
  const std::string root = dir.MakeFolder("root") + static_cast<char>(std::filesystem::path::preferred_separator);
  dir.Write("root\\ky.3do", Figure(kKyNodes));
  dir.Write("root\\3do\\ST.3DO", Figure(kStNodes));
  dir.Write("root\\3do\\key\\kywalk.key", Moving(kKyNodes));
  dir.Write("root\\key\\kyjump.key", Moving(kKyNodes));
  dir.Write("root\\3do\\sub\\deeper.3do", Figure(kKyNodes));
  dir.Write("root\\3do\\notes.txt", "not a model");
  paths.ExpansionGobPath = dir.Write("jkmres.goo", BuildGob({{"3do\\key\\kyrun.key", Moving(kKyNodes)},
                                                       {"3do\\key\\stfire.key", Moving({"NOTHING"})}}));
  paths.ModelRootDir = root;

  // Equally good fits in name order: the expansion's kyrun before the loose kywalk.
  const auto expected = [&](const std::string& r) {
    return TIndexText{
        {r + "ky.3do: " + r + "key\\kyjump.key " + paths.ExpansionGobPath + ">3do\\key\\kyrun.key " + r +
             "\\3do\\key\\kywalk.key",
         r + "3do\\ST.3DO: " + paths.GameGobPath + ">3do\\key\\stfire.key"},
        {},
        {},
        {},
    };
  };
  EXPECT_EQ(Text(TCastIndexBuilder::BuildAll(paths), ""), expected(root));

  // A root given without its separator is given one, and names the same files.
  paths.ModelRootDir = root.substr(0, root.size() - 1);
  EXPECT_EQ(Text(TCastIndexBuilder::BuildAll(paths), ""), expected(paths.ModelRootDir + "\\"));
}

// The expansion's archive (a .goo) as the settings name it once its folder
// is known: its own character joins the cast with its animation, both
// marked as the expansion's, and wears the material only the expansion has;
// its copy of a name the game holds is the game's, and an animation of its
// own fits the game's character too. Without the expansion, or with its
// folder gone, the cast is the game's alone, nothing said of the expansion.
TEST_F(CastIndexTest, TheExpansionsCharactersJoinTheCastAsItsOwn) {
  const Names mjNodes = {"$$$DUMMY", "MJ_HIP", "MJ_TORSO", "MJ_HEAD"};
  WriteBytesToFile(paths.GameGobPath,
                   BuildGob({{"3do\\ky.3do", Figure(kKyNodes)}, {"3do\\key\\kywalk.key", Moving(kKyNodes)}}));
  TSettings settings;
  settings.GameDir = dir.Path("jk");
  settings.ExpansionDir = dir.Path("mots");
  settings.HasExpansion = true;
  dir.Write("mots\\Resource\\JKMRES.GOO",
            BuildGob({{"3do\\mj.3do", Replaced(Figure(mjNodes), "dflt.mat", "mjskin.mat")},
                      {"3do\\key\\mjwalk.key", Moving(mjNodes)},
                      {"mat\\mjskin.mat", "the expansion's own"},
                      {"3do\\ky.3do", Figure({"OTHER"})},
                      {"3do\\key\\kyrun.key", Moving(kKyNodes)}}));
  paths.ExpansionGobPath = settings.ExpansionGobPath();
  const std::string& jk = paths.GameGobPath;
  const std::string& mots = paths.ExpansionGobPath;

  const TCastIndex index = TCastIndexBuilder::BuildAll(paths);
  const TIndexText expected = {
      {jk + ">3do\\ky.3do: " + mots + ">3do\\key\\kyrun.key " + jk + ">3do\\key\\kywalk.key",
       mots + ">3do\\mj.3do: " + mots + ">3do\\key\\mjwalk.key"},
      {},
      {},
      {},
  };
  EXPECT_EQ(Text(index, ""), expected);
  ASSERT_EQ(index.Characters.size(), 2u);
  const TCastModel& ky = index.Characters[0];
  const TCastModel& mj = index.Characters[1];
  EXPECT_EQ(ky.Game, TGame::JediKnight);
  EXPECT_EQ(ky.Animations.at(0).Game, TGame::Expansion);
  EXPECT_EQ(ky.Animations.at(1).Game, TGame::JediKnight);
  EXPECT_EQ(mj.Game, TGame::Expansion);
  EXPECT_EQ(mj.Animations.at(0).Game, TGame::Expansion);
  EXPECT_STREQ(GameTitle(mj.Game), "Mysteries of the Sith");
  EXPECT_STREQ(GameTitle(ky.Game), "Jedi Knight");

  // The character's material, looked up as the scene looks it up.
  const std::unique_ptr<T3DO> model = T3DO::CreateFromFile(mj.Path, 0, paths);
  ASSERT_EQ(model->Materials.size(), 1u);
  EXPECT_EQ(LocateResource(ModelResourcePaths(paths, mj.Path), model->Materials[0])->GetFullName(),
            mots + ">mat\\" + model->Materials[0]);

  const TIndexText gameAlone = {{jk + ">3do\\ky.3do: " + jk + ">3do\\key\\kywalk.key"}, {}, {}, {}};
  paths.ExpansionGobPath.clear();
  EXPECT_EQ(Text(TCastIndexBuilder::BuildAll(paths), ""), gameAlone);
  settings.ExpansionDir = dir.Path("gone");
  paths.ExpansionGobPath = settings.ExpansionGobPath();
  TCastIndexBuilder gone(paths);
  while (!gone.Step(std::chrono::steady_clock::duration::max())) {
  }
  EXPECT_EQ(Text(gone.Index(), ""), gameAlone);
  EXPECT_FALSE(gone.SourcesChanged());
  dir.Write("gone\\Resource\\JKMRES.GOO", BuildGob({}));
  EXPECT_TRUE(gone.SourcesChanged());  // the folder back: the cast is indexed again

  // A damaged .goo is counted as a damaged .gob is, the game's cast kept.
  const std::string cut = BuildGob({{"3do\\mj.3do", Figure(mjNodes)}});
  for (const auto& [label, bytes, reason] :
       {std::tuple<const char*, std::string, std::string>{"no archive", "JUNK", " is not a GOB 2.0 file"},
        {"cut short", cut.substr(0, cut.size() - 10),
         ">3do\\mj.3do - its data lies outside the archive: the archive is cut short or its directory damaged"}}) {
    SCOPED_TRACE(label);
    paths.ExpansionGobPath = dir.Write("damaged.goo", bytes);
    CloseAllContainers();
    TIndexText damaged = gameAlone;
    damaged.Skipped = {paths.ExpansionGobPath + (reason[0] == '>' ? "" : " - " + paths.ExpansionGobPath) + reason};
    EXPECT_EQ(Text(TCastIndexBuilder::BuildAll(paths), ""), damaged);
  }
}

TEST_F(CastIndexTest, ArchivesThatCannotBeOpenedAreCounted) {
  paths.ExpansionGobPath = dir.Write("jkmres.gob", "JUNK, not an archive");
  const TCastIndex index = TCastIndexBuilder::BuildAll(paths);
  const TIndexText expected = {{}, {}, {}, {paths.GameGobPath + " - " + paths.GameGobPath + " not found",
                                            paths.ExpansionGobPath + " - " + paths.ExpansionGobPath + " is not a container"}};
  EXPECT_EQ(Text(index, ""), expected);
  EXPECT_EQ(Text(TCastIndexBuilder::BuildAll(TCastSources{}), ""), TIndexText{});  // no place at all
}

// Built a slice at a time, the index is the one built at once; a slice with
// no time to spare still does one step, so every call makes progress.
TEST_F(CastIndexTest, BuiltInSlicesAsAtOnce) {
  WriteGameArchive();
  TCastIndexBuilder builder(paths);
  int steps = 0;
  while (!builder.Step(std::chrono::steady_clock::duration::zero())) {
    ++steps;
    ASSERT_LT(steps, 100);
  }
  // The archive, 5 animations, 6 models and the ordering: one step each.
  EXPECT_EQ(steps + 1, 1 + 5 + 6 + 1);
  EXPECT_TRUE(builder.Done());
  EXPECT_TRUE(builder.Step(std::chrono::steady_clock::duration::zero()));
  EXPECT_EQ(Text(builder.Index(), ""), Text(TCastIndexBuilder::BuildAll(paths), ""));
}

}  // namespace
