#pragma once
// The program's command line, as UTF-8 like every other string it holds.

#include <string>
#include <vector>

// The arguments after the program's name. On Windows they come from the
// wide command line, so that a path in any script reaches the program
// whatever the user's ANSI code page; main's own argv would hold that code
// page's bytes, with "?" for what it lacks. Elsewhere they are argv's bytes.
std::vector<std::string> ProgramArguments(int argc, char** argv);
