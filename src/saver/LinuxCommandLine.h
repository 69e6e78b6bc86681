#pragma once
// The Linux program's command line. Its own options say where the saver
// draws (XScreenSaver's conventions: --root, --window-id ID, --window, each
// also with one dash), set the stored settings (--game-dir DIR,
// --expansion-dir DIR, --character
// PATH, --animation PATH, --tour, --no-tour, --smooth, --no-smooth, --scene
// KIND, --level PATH, --level-character, --no-level-character) and may
// end it after a number of frames (--frames N); the Windows switches (/s,
// /c, /p ID, /a ID, also with "-") keep their meaning and are handed on to
// ParseCommandLine, which chooses SaverMode from them as on Windows.
// Everything else is a usage error.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "saver/StartupSettings.h"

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
  // The expansion's folder, Mysteries of the Sith's (not empty).
  std::optional<std::string> ExpansionDir;
  // The character's and the animation's member paths, storable
  // (IsStorableMember) and written with backslashes as the archive names
  // its members; "/" typed between folders is taken as "\". An empty PATH
  // puts back the default.
  std::optional<std::string> Character;
  std::optional<std::string> Animation;
  std::optional<bool> Tour;    // --tour, --no-tour: the last counts
  std::optional<bool> Smooth;  // --smooth, --no-smooth: the last counts
  // --scene character|level|levels (any ASCII case).
  std::optional<TSceneKind> Scene;
  std::optional<TLook> Look;
  // --level PATH: the level a one-level scene flies through, as typed (a
  // container path or a loose level's path; "/" and "\" both separate on
  // Linux); empty: the first level of the game folder.
  std::optional<std::string> Level;
  // --level-character, --no-level-character: the last counts.
  std::optional<bool> LevelCharacter;
  // --frames N: the saver ends by itself after N frames shown; 0 without it.
  std::int32_t Frames = 0;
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

// The most frames --frames takes: more than six years at 10 a second.
inline constexpr std::int32_t kMostFrames = 2000000000;

// What the program does, once ParseCommandLine has chosen SaverMode from the
// Windows switches.
enum class TLinuxAction {
  RunSaver,         // the saver, where Place says
  Nothing,          // preview or password change: nothing shown
  ConfigureHelp,    // /c: how the game folder is set on Linux
  StoreSettings     // settings alone (--game-dir, --expansion-dir, --character, --animation,
                    // --tour, --no-tour, --smooth, --no-smooth, --scene,
                    // --level, --level-character, --no-level-character):
                    // they are stored, nothing shown
};
TLinuxAction LinuxActionFor(const TLinuxCommandLine& commandLine, TSaverMode saverMode);

// Sets CharacterMember, AnimationMember, TourCast and Smooth where the
// command line gives them (an empty path: the default).
void ApplyCharacterOptions(const TLinuxCommandLine& commandLine, TSettings& settings);
// Sets Scene, Level, LevelCharacter and Look where the command line gives them.
void ApplySceneOptions(const TLinuxCommandLine& commandLine, TSettings& settings);

// The --help text, and the one-line usage shown after a usage error.
std::string LinuxHelpText();
std::string LinuxUsageText();
