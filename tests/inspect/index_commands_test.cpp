#include "CastCommand.h"
#include "LevelIndexCommand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Command.h"
#include "CommandRun.h"
#include "Json.h"
#include "core/Settings.h"
#include "files/ResourceLookup.h"
#include "fixtures/TempDir.h"
#include "writers/GobWriter.h"
#include "writers/ModelTextWriter.h"

namespace {

std::string Figure(const std::vector<std::string>& nodes) {
  Model3do model;
  for (const std::string& name : nodes) model.Nodes.push_back({name});
  return Build3do(model);
}

std::string Moving(const std::vector<std::string>& tracks, int frames, int fps) {
  Animation animation;
  animation.Frames = frames;
  animation.Fps = fps;
  for (const std::string& name : tracks) animation.Tracks.push_back({name, {{0}}});
  return BuildKey(animation);
}

TEST(CastCommand, PrintsCharactersOthersUnfittedAndSkipped) {
  TempDir dir;
  const std::string game = dir.MakeFolder("jk");
  const std::string archive = game + kGameGobSuffix;
  dir.Write("jk\\Resource\\Res2.gob",
            BuildGob({{"3do\\ky.3do", Figure({"$$$DUMMY", "K_HIP", "K_TORSO", "K_HEAD"})},
                      {"3do\\key\\kywalk.key", Moving({"$$$DUMMY", "K_HIP", "K_TORSO", "K_HEAD"}, 40, 15)},
                      {"3do\\key\\kylook.key", Moving({"K_TORSO", "K_HEAD"}, 12, 30)},
                      {"3do\\key\\tail.key", Moving({"TAIL"}, 5, 15)},
                      {"3do\\statue.3do", Figure({"STATUE"})},
                      {"3do\\bad.3do", "SECTION: MODELRESOURCE\nMATERIALS many\n"}}));
  const auto path = [&](const std::string& name) { return JsonQuote(archive + ">3do\\" + name); };
  const std::string expected =
      "{\"characters\": [{\"path\": " + path("ky.3do") + ", \"game\": \"Jedi Knight\", \"nodes\": 4, \"animations\": ["
      "{\"path\": " + path("key\\kywalk.key") +
      ", \"game\": \"Jedi Knight\", \"track_ratio\": 1, \"node_ratio\": 1, \"frames\": 40, \"fps\": 15}, "
      "{\"path\": " + path("key\\kylook.key") +
      ", \"game\": \"Jedi Knight\", \"track_ratio\": 1, \"node_ratio\": 0.66666666666666663, "
      "\"frames\": 12, \"fps\": 30}]}], "
      "\"others\": [{\"path\": " + path("statue.3do") + ", \"game\": \"Jedi Knight\", \"nodes\": 1}], "
      "\"unfitted_animations\": [" + path("key\\tail.key") + "], "
      "\"skipped\": [{\"path\": " + path("bad.3do") + ", \"reason\": \"'MANY' is not a valid integer value\"}]}\n";
  EXPECT_EQ(RunCommand(RunCast, {"--game-dir", game, "cast"}), expected);
}

TEST(CastCommand, TakesNoOperands) {
  TempDir dir;
  EXPECT_THROW(RunCommand(RunCast, {"--game-dir", dir.Path(), "cast", "ky.3do"}), TUsageError);
}

TEST(LevelsCommand, PrintsTheLevelsOfTheGameFolderAndWhatWasSkipped) {
  TempDir dir;
  const std::string game = dir.Path("game");
  dir.Write("game/Episode/pack.gob",
            BuildGob({{"episode.jk", "\"Pack\"\n10: 1 1 LEVEL one.jkl 0 0 -1 -1\n"}, {"jkl\\one.jkl", "x"}}));
  dir.Write("game/Episode/broken.gob", "junk");
  const std::string archive = game + "\\Episode\\pack.gob", broken = game + "\\Episode\\broken.gob";

  const std::string expected = "{\"levels\": [{\"name\": \"Pack\", \"path\": " + JsonQuote(archive + ">jkl\\one.jkl") +
                               ", \"archive\": " + JsonQuote(archive) +
                               ", \"game\": \"Jedi Knight\"}], \"skipped\": [{\"path\": " +
                               JsonQuote(broken) + ", \"reason\": " + JsonQuote(broken + " is not a container") +
                               "}]}\n";
  EXPECT_EQ(RunCommand(RunLevels, {"levels", "--game-dir", game}), expected);
  EXPECT_THROW(RunCommand(RunLevels, {"levels", "x"}), TUsageError);
}

// --expansion-dir names the expansion's folder as the saver's setting does:
// cast lists its characters and levels its levels, each saying it is the
// expansion's; without it, neither is listed.
TEST(IndexCommands, TheExpansionsCastAndLevelsWithExpansionDir) {
  TempDir dir;
  const std::string game = dir.MakeFolder("jk"), mots = dir.MakeFolder("mots");
  dir.Write("jk\\Resource\\Res2.gob", BuildGob({{"3do\\statue.3do", Figure({"STATUE"})}}));
  dir.Write("mots\\Resource\\JKMRES.GOO", BuildGob({{"3do\\mj.3do", Figure({"MJ_HIP", "MJ_HEAD"})},
                                                    {"3do\\key\\mjwalk.key", Moving({"MJ_HIP", "MJ_HEAD"}, 8, 15)}}));
  dir.Write("mots\\Episode\\JKM.GOO", BuildGob({{"jkl\\m1.jkl", "x"}}));
  const std::string archive = mots + kExpansionGobSuffix, episode = mots + "\\Episode\\JKM.GOO";
  const std::string mj = JsonQuote(archive + ">3do\\mj.3do"), walk = JsonQuote(archive + ">3do\\key\\mjwalk.key");
  const std::string statue = JsonQuote(game + kGameGobSuffix + ">3do\\statue.3do");

  EXPECT_EQ(RunCommand(RunCast, {"--game-dir", game, "cast", "--expansion-dir", mots}),
            "{\"characters\": [{\"path\": " + mj + ", \"game\": \"Mysteries of the Sith\", \"nodes\": 2, "
            "\"animations\": [{\"path\": " + walk + ", \"game\": \"Mysteries of the Sith\", \"track_ratio\": 1, "
            "\"node_ratio\": 1, \"frames\": 8, \"fps\": 15}]}], \"others\": [{\"path\": " + statue +
            ", \"game\": \"Jedi Knight\", \"nodes\": 1}], \"unfitted_animations\": [], \"skipped\": []}\n");
  EXPECT_EQ(RunCommand(RunLevels, {"--game-dir", game, "--expansion-dir", mots, "levels"}),
            "{\"levels\": [{\"name\": \"m1\", \"path\": " + JsonQuote(episode + ">jkl\\m1.jkl") +
            ", \"archive\": " + JsonQuote(episode) + ", \"game\": \"Mysteries of the Sith\"}], \"skipped\": []}\n");

  EXPECT_EQ(RunCommand(RunCast, {"--game-dir", game, "cast"}),
            "{\"characters\": [], \"others\": [{\"path\": " + statue +
            ", \"game\": \"Jedi Knight\", \"nodes\": 1}], \"unfitted_animations\": [], \"skipped\": []}\n");
  EXPECT_EQ(RunCommand(RunLevels, {"--game-dir", game, "levels"}), "{\"levels\": [], \"skipped\": []}\n");
}

}  // namespace
