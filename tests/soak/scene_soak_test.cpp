// Hours of the saver in a couple of minutes: the scene driver, a paint
// through the real renderer (Mesa, in a hidden 320 x 240 window) after every
// tick, with no waiting between ticks. MORVANE_SOAK_TICKS sets another number
// of ticks than 100,000, MORVANE_SOAK_TRACE prints the memory as it goes.
//
// On the demo character alone, the memory the process holds after the run
// must be no larger than after the first 5,000 ticks. Touring a cast of 52
// (the demo's two and 50 written here), the memory held and the textures
// OpenGL keeps must be no more at the end of the run's last round of the
// cast than at the end of its second. OpenGL must report no error in either.
// (Mesa's software renderer, drawing from arrays, takes a block of a
// megabyte once, some way into its first thousands of frames, and keeps it:
// the readings compared come after that.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "render/Renderer.h"
#include "scene/SceneDriver.h"
#include "soak/SoakSupport.h"
#include "writers/GobWriter.h"
#include "writers/MatWriter.h"
#include "writers/ModelTextWriter.h"

namespace {

constexpr long kWarmUpTicks = 5000;

TEST(Soak, TicksAndPaintsDoNotGrowMemory) {
  const long ticks = SoakTicks();
  SteadyAllocator();
  HiddenScene scene;
  scene.settings.GameDir = DEMO_FOLDER;
  const RecordingSaverWindow& window = scene.window;
  TScreenForm form = scene.Scene();
  form.OnShow();
  form.OnResize();
  ASSERT_EQ(window.ErrorText(), "");
  ASSERT_TRUE(form.Shown().Model() && form.Shown().Animation());

  long afterWarmUp = 0, allocatedAfterWarmUp = 0;
  long glErrors = 0;
  for (long tick = 1; tick <= ticks; ++tick) {
    form.OnTimer();
    form.OnPaint();
    if (glGetError() != 0) ++glErrors;
    if (tick == kWarmUpTicks) {
      afterWarmUp = ResidentKilobytes();
      allocatedAfterWarmUp = AllocatedKilobytes();
    }
    if (SoakTrace() && tick % 1000 == 0) std::printf("%ld %ld %ld\n", tick, ResidentKilobytes(), AllocatedKilobytes());
  }
  const long atEnd = ResidentKilobytes(), allocatedAtEnd = AllocatedKilobytes();
  std::printf("soak: %ld ticks; resident %ld kB after 5000, %ld kB at the end; allocated %ld kB and %ld kB; "
              "%ld OpenGL errors\n", ticks, afterWarmUp, atEnd, allocatedAfterWarmUp, allocatedAtEnd, glErrors);
  EXPECT_EQ(window.ErrorText(), "");
  EXPECT_FALSE(window.closed);
  EXPECT_EQ(glErrors, 0);
  EXPECT_EQ(form.Clock().PitchTicks(), ticks);
  if (ticks >= kWarmUpTicks) {
    // Nothing more held from the allocator: a leak of even a byte a tick
    // would exceed the few kB the allocator's own bookkeeping moves by. The
    // resident size also counts the pages the heap and the GL driver keep as
    // they settle (3 MB over 100,000 ticks here, most of it in the first few
    // thousand), so it is held to a bound above that.
    EXPECT_LE(allocatedAtEnd, allocatedAfterWarmUp + 64);
    EXPECT_LE(atEnd, afterWarmUp + 8192);
  }
}

// ---- the tour

// Character i of the written cast: 1 to 4 nodes in a chain, each with a mesh
// of a quad and a triangle, 1 to 3 materials (textures of 8 to 32 pixels a
// side, and now and then a plain colour), and a loop of 8 to 40 frames that
// turns every node. Node names of its own make the loop fit it alone.
std::vector<GobMember> WrittenCharacter(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "gen%02d", i);
  const std::string base = name;
  Model3do model;
  const int materials = 1 + i % 3;
  std::vector<GobMember> members;
  for (int m = 0; m < materials; ++m) {
    const std::string material = base + "m" + std::to_string(m) + ".mat";
    model.Materials.push_back(material);
    const std::uint32_t side = 8u << ((i + m) % 3);
    std::string pixels(side * side, '\0');
    for (std::size_t p = 0; p < pixels.size(); ++p) pixels[p] = static_cast<char>(16 + (p * 7 + i * 13 + m) % 200);
    members.push_back({"mat\\" + material, i % 7 == m ? BuildColourMat(40 + i) : BuildTextureMat(side, side, pixels)});
  }
  Animation loop;
  loop.Frames = 8 + (i * 7) % 33;
  const int nodes = 1 + i % 4;
  for (int n = 0; n < nodes; ++n) {
    const std::string node = base + "_n" + std::to_string(n);
    const std::string material = std::to_string(n % materials);
    model.Meshes.push_back({node + "_mesh",
                            {"-0.1 0 0", "0.1 0 0", "0.1 0 0.2", "-0.1 0 0.2", "0 0.1 0.1"},
                            {"0 0", "8 0", "8 8", "0 8"},
                            {material + " 0x0000 4 3 3 0.0 4 0,0 1,1 2,2 3,3",
                             material + " 0x0000 4 3 3 0.0 3 0,0 1,1 4,2"}});
    model.Nodes.push_back({node, n, n - 1, n == 0 ? "0 0 0" : "0 0 0.2"});
    loop.Tracks.push_back({node, {{0, n == 0 ? "0 0 0 0 0 0" : "0 0 0.2 0 0 0", "0 0 0 2 3 1"}}});
  }
  members.push_back({"3do\\" + base + ".3do", Build3do(model)});
  members.push_back({"3do\\key\\" + base + "loop.key", BuildKey(loop)});
  return members;
}

TEST(Soak, TouringTheCastDoesNotGrowMemoryOrTextures) {
  const long ticks = SoakTicks();
  SteadyAllocator();
  HiddenScene scene;
  // The game's archive: the demo's, the written cast after its members.
  std::vector<GobMember> members = DemoMembers();
  for (int i = 0; i < 50; ++i) {
    for (GobMember& member : WrittenCharacter(i)) members.push_back(std::move(member));
  }
  scene.MakeGame(members);
  scene.settings.TourCast = true;

  const RecordingSaverWindow& window = scene.window;
  TScreenForm form = scene.Scene();
  // Always the first that is left, by name: every round goes through the
  // cast in one order and ends on the same character, so that the ends of
  // two rounds show the same scene and their memory compares.
  form.Tour().Order().SetChooser([](std::size_t) { return std::size_t(0); });
  form.OnShow();
  form.OnResize();
  ASSERT_EQ(window.ErrorText(), "");

  struct TRoundEnd {
    long tick, allocated, textures;
  };
  std::vector<TRoundEnd> rounds;
  rounds.reserve(256);  // no growth of the test's own between two readings
  std::set<std::string> round = {form.Shown().ModelPath()};
  std::size_t cast = 0;
  GLuint highestName = 0;
  long glErrors = 0, stops = 0, tick = 0;
  // On to the end of the round that is under way when the ticks are done;
  // a round takes a minute a character at the most.
  const long limit = ticks + 52L * kTourMostTicks;
  bool done = false;
  for (tick = 1; !done && tick <= limit; ++tick) {
    const std::string before = form.Shown().ModelPath();
    form.OnTimer();
    form.OnPaint();
    if (glGetError() != 0) ++glErrors;
    const TCastIndexBuilder* builder = form.Tour().Builder();
    if (cast == 0 && builder && builder->Done()) cast = builder->Index().Characters.size();
    if (form.Shown().ModelPath() == before) continue;
    ++stops;
    long held = 0;
    for (const auto& texture : form.Renderer()->Textures) {
      highestName = std::max(highestName, texture.second->TextureName);
      held += texture.second->TextureName != 0 ? 1 : 0;
    }
    round.insert(form.Shown().ModelPath());
    if (cast == 0 || round.size() < cast) continue;
    const long textures = LiveTextures(highestName);
    // At every round's end, OpenGL holds the textures of the character on
    // the screen and no others.
    EXPECT_EQ(textures, held) << "round " << rounds.size() + 1;
    rounds.push_back({tick, AllocatedKilobytes(), textures});
    if (SoakTrace()) std::printf("%ld %ld %ld\n", tick, rounds.back().allocated, textures);
    round.clear();
    done = tick >= ticks;
  }
  ASSERT_EQ(cast, 52u);  // Ky, Pim and the fifty
  ASSERT_GE(rounds.size(), ticks >= 20000 ? 3u : 1u);
  const TRoundEnd& first = rounds.size() >= 3 ? rounds[1] : rounds.front();
  const TRoundEnd& last = rounds.back();
  std::printf("tour soak: %ld ticks, %ld stops, %zu rounds of %zu characters; after the round compared first (tick %ld) "
              "%ld kB allocated, %ld textures; after the last (tick %ld) %ld kB, %ld textures; %ld OpenGL errors\n",
              tick - 1, stops, rounds.size(), cast, first.tick, first.allocated, first.textures, last.tick,
              last.allocated, last.textures, glErrors);
  EXPECT_EQ(window.ErrorText(), "");
  EXPECT_FALSE(window.closed);
  EXPECT_EQ(glErrors, 0);
  // The same character on the screen at both ends, the same index and the
  // same round behind it: what a stop leaked, be it a few bytes, would show
  // over the hundreds of stops between them.
  EXPECT_LE(last.allocated, first.allocated + 64);
  EXPECT_LE(last.textures, first.textures);
}

}  // namespace
