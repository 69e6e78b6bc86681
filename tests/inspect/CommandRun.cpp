#include "CommandRun.h"

#include <cstdio>
#include <stdexcept>

#include "CommandLine.h"
#include "Messages.h"
#include "files/ResourceLookup.h"

std::string RunCommand(void (*run)(TCommandContext&), const std::vector<std::string>& args) {
  const TInspectCommandLine commandLine = ParseInspectCommandLine(args);
  TMessageRecorder messages;
  std::FILE* out = std::tmpfile();
  if (out == nullptr) throw std::runtime_error("no temporary file");
  std::string printed;
  try {
    TCommandContext context(commandLine.Operands, ResourcePathsFor(commandLine), messages, out,
                            GameDirFor(commandLine), ExpansionDirFor(commandLine));
    run(context);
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
