#include "CommandLine.h"

#include <array>
#include <utility>

#include "Command.h"

TInspectCommandLine ParseInspectCommandLine(const std::vector<std::string>& args) {
  TInspectCommandLine result;
  const std::array<std::pair<const char*, std::optional<std::string>*>, 4> options{{
      {"--game-dir", &result.GameDir},
      {"--expansion-dir", &result.ExpansionDir},
      {"--expansion-gob", &result.ExpansionGobPath},
      {"--model-root", &result.ModelRootDir},
  }};

  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::optional<std::string>* target = nullptr;
    for (const auto& [name, field] : options) {
      if (args[i] == name) target = field;
    }
    if (target == nullptr) {
      rest.push_back(args[i]);
      continue;
    }
    if (i + 1 == args.size()) throw TUsageError(args[i] + " needs a value");
    *target = args[++i];
  }

  if (rest.empty()) throw TUsageError("no command given");
  result.Command = rest.front();
  result.Operands.assign(rest.begin() + 1, rest.end());
  return result;
}

TResourcePaths ResourcePathsFor(const TInspectCommandLine& commandLine) {
  TSettings settings;
  if (commandLine.GameDir) settings.GameDir = *commandLine.GameDir;
  if (commandLine.ExpansionDir) {
    settings.ExpansionDir = *commandLine.ExpansionDir;
    settings.HasExpansion = true;
  }
  TResourcePaths paths = settings.ResourcePaths();
  if (commandLine.ExpansionGobPath) paths.ExpansionGobPath = *commandLine.ExpansionGobPath;
  if (commandLine.ModelRootDir) {
    // The loose folders are joined to the root by plain concatenation, so the
    // root ends in a separator; one typed without it is given one.
    std::string& root = paths.ModelRootDir;
    root = *commandLine.ModelRootDir;
    if (!root.empty() && root.back() != '\\' && root.back() != '/') root += '\\';
  }
  return paths;
}

std::string GameDirFor(const TInspectCommandLine& commandLine) { return commandLine.GameDir.value_or(kDefaultGameDir); }

std::string ExpansionDirFor(const TInspectCommandLine& commandLine) { return commandLine.ExpansionDir.value_or(""); }
