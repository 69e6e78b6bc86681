#pragma once
// The inspector's command line: the command, its operands, and the options
// that say where resources are looked up. Those options may stand anywhere
// after the program's name; what remains goes to the command in order.

#include <optional>
#include <string>
#include <vector>

struct TInspectCommandLine {
  std::string Command;
  std::vector<std::string> Operands;
  std::optional<std::string> GameDir;           // --game-dir DIR
  std::optional<std::string> ExpansionGobPath;  // --expansion-gob PATH
  std::optional<std::string> ModelRootDir;      // --model-root DIR
};

// Raises TUsageError for a missing command or an option without its value.
TInspectCommandLine ParseInspectCommandLine(const std::vector<std::string>& args);

// Puts the settings where the saver has them when nothing is stored (the
// defaults, with the paths rebuilt from GameDir), then applies the options:
// GameDir first with the paths that follow from it, as the saver does when
// it loads a stored folder, then the expansion archive and the model root.
void ApplyResourceOptions(const TInspectCommandLine& commandLine);
