#pragma once
// What an inspector command is given and how it hands back its output.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/Settings.h"

class JsonWriter;
class TMessageRecorder;

// The command line does not fit the command: the program shows its usage
// and exits 2. Deliberately not an Exception, so that it never passes for an
// error of the system's own.
class TUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TCommandContext {
 public:
  TCommandContext(std::vector<std::string> operands, TResourcePaths paths, TMessageRecorder& messages,
                  std::FILE* out, std::string gameDir = kDefaultGameDir, std::string expansionDir = {})
      : Operands(std::move(operands)),
        Paths(std::move(paths)),
        GameDir(std::move(gameDir)),
        ExpansionDir(std::move(expansionDir)),
        Messages(messages),
        Out(out) {}

  // Raises TUsageError unless there are exactly `count` operands.
  void RequireOperands(std::size_t count) const;

  // Standard output; raises when the bytes cannot be written (a full disk,
  // a closed pipe), so that a cut-off output never ends with exit 0.
  void Write(std::string_view bytes);
  void WriteJson(const JsonWriter& json);

  const std::vector<std::string> Operands;  // what follows the command, the program's options taken out
  const TResourcePaths Paths;               // where the options say resources are looked up
  const std::string GameDir;                // the game folder the options name, or the default one
  const std::string ExpansionDir;           // the expansion's folder the options name, or "" for none
  TMessageRecorder& Messages;

 private:
  std::FILE* Out;
};

struct TCommand {
  std::string_view Name;
  std::string_view Operands;  // as the usage text shows them
  std::string_view Summary;   // what the command prints, in a few words
  void (*Run)(TCommandContext& context);
};

// Command-line numbers are the user's, not the game's: they get no lenient
// reading. The whole word as a signed 32-bit decimal number, or nothing.
std::optional<std::int32_t> WholeInt(std::string_view text);
// The whole word as a finite decimal number, or nothing.
std::optional<double> WholeDouble(std::string_view text);
