#include "ColormapCommand.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "Command.h"
#include "CommandLine.h"
#include "Json.h"
#include "Messages.h"
#include "core/Errors.h"
#include "core/Settings.h"
#include "files/ResourceLookup.h"
#include "fixtures/TempDir.h"
#include "writers/CmpWriter.h"
#include "writers/GobWriter.h"

namespace {

// What cmp prints when run as the program runs it.
std::string RunCmpCommand(const std::vector<std::string>& args) {
  const TInspectCommandLine commandLine = ParseInspectCommandLine(args);
  TMessageRecorder messages;
  std::FILE* out = std::tmpfile();
  if (out == nullptr) throw std::runtime_error("no temporary file");
  std::string printed;
  try {
    TCommandContext context(commandLine.Operands, ResourcePathsFor(commandLine), messages, out);
    RunCmp(context);
    std::fflush(out);
    std::rewind(out);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) printed.append(buffer, n);
  } catch (...) {
    std::fclose(out);
    CloseAllContainers();
    throw;
  }
  std::fclose(out);
  CloseAllContainers();
  return printed;
}

TEST(CmpCommand, PrintsTheHeaderTheFirstColoursAndWhetherTablesFollow) {
  TempDir dir;
  Colormap tinted;
  tinted.Transparency = true;
  tinted.Tint = {0.5f, 0.25f, 2.0f};
  const std::string game = dir.MakeFolder("jk");
  const std::string archive = game + kGameGobSuffix;
  dir.Write("jk\\Resource\\Res2.gob", BuildGob({{"misc\\cmp\\dflt.cmp", BuildCmp(tinted)}}));
  const std::string file = dir.Write("plain.cmp", BuildCmp());
  const std::string colours =
      "\"palette\": [[0, 255, 0], [1, 254, 0], [2, 253, 1], [3, 252, 1], [4, 251, 2], [5, 250, 2], [6, 249, 3], "
      "[7, 248, 3]]";
  // A bare name is found in the game's archive; a path opens as it is.
  EXPECT_EQ(RunCmpCommand({"--game-dir", game, "cmp", "dflt.cmp"}),
            "{\"name\": " + JsonQuote(archive + ">misc\\cmp\\dflt.cmp") +
                ", \"version\": 30, \"flags\": 1, \"tint\": [0.5, 0.25, 2], " + colours +
                ", \"transparency_tables\": true}\n");
  EXPECT_EQ(RunCmpCommand({"cmp", file}), "{\"name\": " + JsonQuote(file) +
                                              ", \"version\": 30, \"flags\": 0, \"tint\": [1, 1, 1], " + colours +
                                              ", \"transparency_tables\": false}\n");
}

TEST(CmpCommand, RefusesAColormapCutShortAndAnOperandCountOtherThanOne) {
  TempDir dir;
  const std::string cut = dir.Write("cut.cmp", BuildCmp().substr(0, kCmpLightLevelsAt + 10));
  try {
    RunCmpCommand({"cmp", cut});
    ADD_FAILURE() << "a colormap cut inside its light levels was read";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "The light levels of " + cut + " are cut short");
  }
  EXPECT_THROW(RunCmpCommand({"cmp"}), TUsageError);
  EXPECT_THROW(RunCmpCommand({"cmp", cut, cut}), TUsageError);
}

}  // namespace
