// morvane-inspect: reads archives and files exactly as the saver does and
// prints what it read, as JSON on standard output. Exit status 0 on success,
// 1 when the system raised an error (its message on standard error after
// "error: "), 2 when the command line does not fit.

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "CastCommand.h"
#include "ColormapCommand.h"
#include "Command.h"
#include "CommandLine.h"
#include "FileCommands.h"
#include "LevelCommands.h"
#include "LevelIndexCommand.h"
#include "MaterialCommands.h"
#include "Messages.h"
#include "ModelCommands.h"
#include "RenderCommand.h"
#include "core/Errors.h"
#include "files/ResourceLookup.h"
#include "platform/Console.h"
#include "platform/ProgramArguments.h"

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitError = 1;
constexpr int kExitUsage = 2;

constexpr TCommand kCommands[] = {
    {"ls", "ARCHIVE", "the directory of an archive, in its order", RunLs},
    {"cat", "PATH", "the raw bytes of a file or an archive member", RunCat},
    {"lines", "PATH", "the lines the saver's line reader hands out", RunLines},
    {"locate", "NAME", "the file a bare resource name is found in", RunLocate},
    {"model", "PATH [--geoset N] [--summary]", "a model as read: meshes, nodes, radius, posed vertices", RunModel},
    {"anim", "PATH [--summary]", "an animation as read: header, markers, tracks", RunAnim},
    {"level", "PATH [--png OUT [--width W --height H] [--look flat|game]]", "a level as read: colormaps, materials, the counts of its lists, its bounds", RunLevel},
    {"pose", "MODEL ANIM F1[,F2...]", "the nodes and posed vertices after each frame", RunPose},
    {"mat", "NAME_OR_PATH [--png OUT]", "a material as read: size, colour or texture; its image", RunMat},
    {"cmp", "NAME_OR_PATH", "a colormap as read: header, palette, light levels, transparency tables", RunCmp},
    {"render", "MODEL [--anim KEY --frame N] [--pitch P --yaw Y] [--look flat|game] --size WxH --out FILE.png",
     "one frame as the saver draws it, written as a PNG", RunRender},
    {"cast", "", "every character with the animations made for it, the other models, what was skipped", RunCast},
    {"levels", "", "every level of the game's episodes (and the expansion's), named as the saver lists them",
     RunLevels},
};

const TCommand* FindCommand(const std::string& name) {
  for (const TCommand& command : kCommands) {
    if (command.Name == name) return &command;
  }
  return nullptr;
}

void PrintUsage(std::FILE* to) {
  std::fprintf(to,
               "usage: morvane-inspect [--game-dir DIR] [--expansion-dir DIR] [--expansion-gob PATH]\n"
               "                       [--model-root DIR] COMMAND ...\n"
               "\n"
               "A PATH is a file or an archive member, ARCHIVE>MEMBER.\n"
               "\n");
  // The summaries line up after the longest synopsis.
  int width = 0;
  for (const TCommand& command : kCommands) {
    width = std::max(width, static_cast<int>(command.Name.size() + 1 + command.Operands.size()));
  }
  for (const TCommand& command : kCommands) {
    const std::string synopsis = std::string(command.Name) + " " + std::string(command.Operands);
    std::fprintf(to, "  %-*s  %.*s\n", width, synopsis.c_str(), static_cast<int>(command.Summary.size()),
                 command.Summary.data());
  }
}

int UsageFailure(const std::string& why) {
  std::fprintf(stderr, "morvane-inspect: %s\n", why.c_str());
  PrintUsage(stderr);
  return kExitUsage;
}

int ErrorFailure(const char* message) {
  std::fprintf(stderr, "error: %s\n", message);
  return kExitError;
}

int Run(const std::vector<std::string>& args) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "help")) {
    PrintUsage(stdout);
    return kExitSuccess;
  }

  TInspectCommandLine commandLine;
  try {
    commandLine = ParseInspectCommandLine(args);
  } catch (const TUsageError& e) {
    return UsageFailure(e.what());
  }
  const TCommand* command = FindCommand(commandLine.Command);
  if (command == nullptr) return UsageFailure("unknown command: " + commandLine.Command);

  UseBinaryStandardOutput();
  TMessageRecorder messages;
  TCommandContext context(std::move(commandLine.Operands), ResourcePathsFor(commandLine), messages, stdout,
                          GameDirFor(commandLine), ExpansionDirFor(commandLine));
  int status = kExitSuccess;
  try {
    command->Run(context);
    if (std::fflush(stdout) != 0) throw Exception("Cannot write to the standard output");
  } catch (const TUsageError& e) {
    status = UsageFailure(std::string(command->Name) + ": " + e.what());
  } catch (const Exception& e) {
    status = ErrorFailure(e.Message.c_str());
  } catch (const std::exception& e) {
    // Not one of the system's own errors (running out of memory, say); its
    // text is still the best account there is.
    status = ErrorFailure(e.what());
  }
  CloseAllContainers();
  return status;
}

}  // namespace

int main(int argc, char** argv) { return Run(ProgramArguments(argc, argv)); }
