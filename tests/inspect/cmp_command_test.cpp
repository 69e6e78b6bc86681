#include "ColormapCommand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Command.h"
#include "CommandRun.h"
#include "Json.h"
#include "core/Errors.h"
#include "core/Settings.h"
#include "files/ResourceLookup.h"
#include "fixtures/TempDir.h"
#include "writers/CmpWriter.h"
#include "writers/GobWriter.h"

namespace {

TEST(CmpCommand, PrintsTheHeaderThePaletteTheLightLevelsAndWhetherTablesFollow) {
  TempDir dir;
  Colormap tinted;
  tinted.Transparency = true;
  tinted.Tint = {0.5f, 0.25f, 2.0f};
  const std::string game = dir.MakeFolder("jk");
  const std::string archive = game + kGameGobSuffix;
  dir.Write("jk\\Resource\\Res2.gob", BuildGob({{"misc\\cmp\\dflt.cmp", BuildCmp(tinted)}}));
  const std::string file = dir.Write("plain.cmp", BuildCmp());
  // The writer's palette: colour i is (i, 255 - i, i / 2).
  std::string colours = "\"palette\": [";
  for (int i = 0; i < 256; ++i) {
    colours += (i ? ", [" : "[") + std::to_string(i) + ", " + std::to_string(255 - i) + ", " + std::to_string(i / 2) + "]";
  }
  colours += "], \"light_levels\": 64";
  // A bare name is found in the game's archive; a path opens as it is.
  EXPECT_EQ(RunCommand(RunCmp, {"--game-dir", game, "cmp", "dflt.cmp"}),
            "{\"name\": " + JsonQuote(archive + ">misc\\cmp\\dflt.cmp") +
                ", \"version\": 30, \"flags\": 1, \"tint\": [0.5, 0.25, 2], " + colours +
                ", \"transparency\": true, \"transparency_tables\": true}\n");
  EXPECT_EQ(RunCommand(RunCmp, {"cmp", file}), "{\"name\": " + JsonQuote(file) +
                                              ", \"version\": 30, \"flags\": 0, \"tint\": [1, 1, 1], " + colours +
                                              ", \"transparency\": false, \"transparency_tables\": false}\n");
}

TEST(CmpCommand, RefusesAColormapCutShortAndAnOperandCountOtherThanOne) {
  TempDir dir;
  const std::string cut = dir.Write("cut.cmp", BuildCmp().substr(0, kCmpLightLevelsAt + 10));
  try {
    RunCommand(RunCmp, {"cmp", cut});
    ADD_FAILURE() << "a colormap cut inside its light levels was read";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "The light levels of " + cut + " are cut short");
  }
  EXPECT_THROW(RunCommand(RunCmp, {"cmp"}), TUsageError);
  EXPECT_THROW(RunCommand(RunCmp, {"cmp", cut, cut}), TUsageError);
}

}  // namespace
