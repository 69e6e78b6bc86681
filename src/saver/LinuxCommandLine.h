#pragma once
// The Linux program's command line. Its own options say where the saver
// draws (XScreenSaver's conventions: --root, --window-id ID, --window, each
// also with one dash) and set the game folder (--game-dir DIR); the Windows
// switches (/s, /c, /p ID, /a ID, also with "-") keep their meaning and are
// handed on to ParseCommandLine, which chooses SaverMode from them as on
// Windows. Everything else is a usage error.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Where the saver draws.
enum class TSaverPlace {
  FullScreen,  // a window of its own over the whole screen (the default)
  Window,      // a normal window of its own
  GivenWindow  // a window it is given: --window-id, or --root (XScreenSaver)
};

struct TLinuxCommandLine {
  enum class TParse { Ok, Help, UsageError };
  TParse Parse = TParse::Ok;
  std::string Error;  // for a usage error: what was wrong

  TSaverPlace Place = TSaverPlace::FullScreen;
  bool PlaceGiven = false;  // one of the place options was on the line
  // For GivenWindow: the window's id; 0 for the root window.
  std::uintptr_t WindowId = 0;
  std::optional<std::string> GameDir;
  // The Windows switch and its argument, as ParseCommandLine takes them;
  // empty when none was given.
  std::vector<std::string> WindowsSwitches;
};

// `args` without the program's own name. `xscreensaverWindow` is the value
// of XSCREENSAVER_WINDOW (null when unset): under XScreenSaver, --root means
// the window it names there rather than the screen's root window.
TLinuxCommandLine ParseLinuxCommandLine(const std::vector<std::string>& args, const char* xscreensaverWindow);

// A window id as X11 programs write it: decimal, or hexadecimal after 0x.
// False for anything else, for 0 and for values no window id can take.
bool ParseWindowId(const std::string& text, std::uintptr_t& id);

// What the program does, once ParseCommandLine has chosen SaverMode from the
// Windows switches.
enum class TLinuxAction {
  RunSaver,         // the saver, where Place says
  Nothing,          // preview or password change: nothing shown
  ConfigureHelp,    // /c: how the game folder is set on Linux
  StoreGameDir      // --game-dir alone: the folder is stored, nothing shown
};
TLinuxAction LinuxActionFor(const TLinuxCommandLine& commandLine, std::int32_t saverMode);

// The --help text, and the one-line usage shown after a usage error.
std::string LinuxHelpText();
std::string LinuxUsageText();
