#pragma once
// An inspector command run as the program runs it, for the commands' tests.

#include <string>
#include <vector>

#include "Command.h"

// What the command prints: run with the resource paths and the game folder
// the options give, on the operands left; the archives closed afterwards.
std::string RunCommand(void (*run)(TCommandContext&), const std::vector<std::string>& args);
