#pragma once
// The inspector's command line: the command, its operands, and the options
// that say where resources are looked up. Those options may stand anywhere
// after the program's name; what remains goes to the command in order.

#include <optional>
#include <string>
#include <vector>

#include "core/Settings.h"

struct TInspectCommandLine {
  std::string Command;
  std::vector<std::string> Operands;
  std::optional<std::string> GameDir;           // --game-dir DIR
  std::optional<std::string> ExpansionDir;      // --expansion-dir DIR
  std::optional<std::string> ExpansionGobPath;  // --expansion-gob PATH
  std::optional<std::string> ModelRootDir;      // --model-root DIR
};

// Raises TUsageError for a missing command or an option without its value.
TInspectCommandLine ParseInspectCommandLine(const std::vector<std::string>& args);

// Where resources are looked up: where the saver looks when nothing is
// stored (the default game folder's archive, no expansion archive, no model
// root), with the options applied over it: GameDir's archive, as the saver
// has it once it loaded a stored folder, the expansion folder's archive, as
// the saver has it once it knows the expansion's folder, then the expansion
// archive named alone (which wins over the folder's) and the model root.
TResourcePaths ResourcePathsFor(const TInspectCommandLine& commandLine);
// The game folder: --game-dir, or where the saver looks when nothing is stored.
std::string GameDirFor(const TInspectCommandLine& commandLine);
// The expansion's folder: --expansion-dir, or "" (none).
std::string ExpansionDirFor(const TInspectCommandLine& commandLine);
