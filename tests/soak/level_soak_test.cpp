// The tour of the levels for 10,000 ticks in the test command, a level's
// load every 50 (MORVANE_SOAK_TICKS=100000 runs the night's worth the
// closing notes give), a paint through the real renderer after every tick
// and no waiting between them: the demo's level and twenty written here, each
// flown through for five seconds of the scene's clock, with the demo's
// character standing at its start and models standing about. Every time
// the tour comes back to the level it began with, the memory the allocator
// holds and the textures and display lists OpenGL keeps are read: at the
// last return they must be no more than at the first. OpenGL must report
// no error.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "render/GLLoader.h"
#include "scene/LevelScene.h"
#include "scene/SceneDriver.h"
#include "soak/SoakSupport.h"
#include "writers/GobWriter.h"
#include "writers/LevelTextWriter.h"
#include "writers/MatWriter.h"

namespace {

constexpr int kWrittenLevels = 20;

// Level i of the written episode: a row of 2 to 8 prisms of 4 to 8 sides,
// walls and floors of materials of its own (textures of 8 to 32 pixels a
// side), a Pim of the demo standing in each prism after the first.
std::vector<GobMember> WrittenLevel(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "soak%02d", i);
  const std::string base = name;
  JklLevel level = PrismRowLevel(2 + i % 7, 4 + i % 5);
  const std::string wall = base + "wall.mat", floor = base + "floor.mat";
  level.Materials = {"dflt.mat 1 1", wall + " 2 2", floor + " 1 1"};
  level.Templates.push_back("_prop none type=cog");
  level.Templates.push_back("pim _prop model3d=pim.3do");
  const std::size_t sectors = level.Sectors.size();
  for (std::size_t s = 1; s < sectors; ++s) {
    level.Things.push_back("pim pim" + std::to_string(s) + " " + std::to_string(2 * s) + ".3 0.2 0.0 0 " +
                           std::to_string(40 * s) + " 0 " + std::to_string(s));
  }
  std::vector<GobMember> members;
  for (const std::string& material : {wall, floor}) {
    const std::uint32_t side = 8u << ((i + material.size()) % 3);
    std::string pixels(side * side, '\0');
    for (std::size_t p = 0; p < pixels.size(); ++p) pixels[p] = static_cast<char>(16 + (p * 5 + i * 11) % 200);
    members.push_back({"mat\\" + material, BuildTextureMat(side, side, pixels)});
  }
  members.push_back({"jkl\\" + base + ".jkl", BuildJkl(level)});
  return members;
}

TEST(Soak, TouringTheLevelsDoesNotGrowMemoryOrGLObjects) {
  const long ticks = std::getenv("MORVANE_SOAK_TICKS") ? SoakTicks() : 10000;
  SteadyAllocator();
  HiddenScene scene;
  scene.MakeGame(DemoMembers());
  std::vector<GobMember> episode = {{"mat\\dflt.mat", BuildColourMat(7)}};
  for (int i = 0; i < kWrittenLevels; ++i) {
    for (GobMember& member : WrittenLevel(i)) episode.push_back(std::move(member));
  }
  scene.dir.Write("game/Episode/soak.gob", BuildGob(episode));
  scene.dir.Write("game/Episode/morvane_demo.gob", DemoFile("Episode/morvane_demo.gob"));
  scene.settings.Scene = TSceneKind::Levels;
  scene.settings.LevelSeconds = kFewestLevelSeconds;
  scene.settings.LevelCharacter = true;

  const RecordingSaverWindow& window = scene.window;
  TScreenForm form = scene.Scene();
  form.OnShow();
  form.OnResize();
  ASSERT_EQ(window.ErrorText(), "");
  ASSERT_TRUE(form.Level());
  const std::string first = form.Level()->LevelPath();

  struct TReturn {
    long tick, allocated;
    TLiveObjects objects;
  };
  std::vector<TReturn> returns;
  returns.reserve(256);  // no growth of the test's own between two readings
  std::set<std::string> seen;
  long glErrors = 0, stops = 0, characters = 0, tick = 0;
  // On to the first return after the ticks are done; a round takes five
  // seconds a level.
  const long limit = ticks + (kWrittenLevels + 1) * kFewestLevelSeconds * 10 * 2;
  bool done = false;
  for (tick = 1; !done && tick <= limit; ++tick) {
    const std::string before = form.Level() ? form.Level()->LevelPath() : "";
    form.OnTimer();
    form.OnPaint();
    if (glGetError() != 0) ++glErrors;
    ASSERT_TRUE(form.Level()) << "tick " << tick;
    const std::string now = form.Level()->LevelPath();
    if (now == before) continue;
    ++stops;
    seen.insert(now);
    characters += form.Level()->Character() ? 1 : 0;
    if (now != first) continue;
    returns.push_back({tick, AllocatedKilobytes(), LiveObjects()});
    if (SoakTrace()) {
      std::printf("%ld %ld %ld %ld\n", tick, returns.back().allocated, returns.back().objects.Textures,
                  returns.back().objects.Lists);
    }
    done = tick >= ticks;
  }
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(kWrittenLevels + 1));
  ASSERT_GE(returns.size(), ticks >= 20000 ? 2u : 1u);
  const TReturn& firstReturn = returns.front();
  const TReturn& last = returns.back();
  std::printf("level soak: %ld ticks, %ld levels shown (%ld with the character), %zu returns to the first; at the "
              "first (tick %ld) %ld kB allocated, %ld textures, %ld lists; at the last (tick %ld) %ld kB, %ld "
              "textures, %ld lists; %ld OpenGL errors\n",
              tick - 1, stops, characters, returns.size(), firstReturn.tick, firstReturn.allocated,
              firstReturn.objects.Textures, firstReturn.objects.Lists, last.tick, last.allocated,
              last.objects.Textures, last.objects.Lists, glErrors);
  EXPECT_EQ(window.ErrorText(), "");
  EXPECT_FALSE(window.closed);
  EXPECT_EQ(glErrors, 0);
  EXPECT_EQ(characters, stops);  // every level has a start to stand on
  EXPECT_LE(last.allocated, firstReturn.allocated + 64);
  EXPECT_LE(last.objects.Textures, firstReturn.objects.Textures);
  EXPECT_LE(last.objects.Lists, firstReturn.objects.Lists);
}

}  // namespace
