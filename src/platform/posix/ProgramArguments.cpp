/*
 * Copies argv's arguments into strings of their own.
 */
#include "platform/ProgramArguments.h"

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  // With argc 1 both ends meet, giving an empty list.
  return std::vector<std::string>(argv + 1, argv + argc);
}
