/*
 * Turns the Linux program's arguments into one TLinuxCommandLine, decides from it what the program
 * does, and copies the given settings into TSettings. ParseLinuxCommandLine reads from left to
 * right, takes each argument as an option of its own or a Windows switch, and stops at the first
 * error or at --help. Windows switches are only collected: ParseCommandLine turns them into a
 * SaverMode, which goes into LinuxActionFor with the same command line. Stored settings are
 * optionals, so an option left out stays distinct from one given as false or empty, and
 * LinuxActionFor and the Apply functions depend on that difference.
 */
#include "saver/LinuxCommandLine.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include "core/Ascii.h"
#include "core/TextScan.h"
#include "saver/StartupSettings.h"

namespace {

// X11 window ids are 32-bit values on the wire.
constexpr std::uintptr_t kLargestWindowId = std::numeric_limits<std::uint32_t>::max();

// The option's name without its dashes, when it is one of ours: XScreenSaver
// hands its hacks "--root" today and "-root" in older versions, so both
// spellings are taken. A value may follow "=" ("--window-id=0x400001").
bool SplitOption(const std::string& arg, std::string& name, std::optional<std::string>& value) {
  // At most two dashes are stripped, so "---root" leaves the name "-root", which matches nothing.
  std::size_t dashes = 0;
  while (dashes < arg.size() && dashes < 2 && arg[dashes] == '-') ++dashes;
  if (dashes == 0) return false;
  name = arg.substr(dashes);
  value.reset();
  // The first "=" splits, so a value may contain more of them: "--game-dir=/a=b" gives "/a=b".
  // "--character=" gives a value that is present but empty, which differs from no value at all.
  if (const std::size_t equals = name.find('='); equals != std::string::npos) {
    value = name.substr(equals + 1);
    // Cut only after the value has been copied out, since the value is part of this same string.
    name.resize(equals);
  }
  // name and value have been written even when this is false, so they mean something only after
  // true. A new option needs its name here, a branch in ParseLinuxCommandLine and, if it takes a
  // value, a place in takesValue.
  return name == "root" || name == "window" || name == "window-id" || name == "game-dir" ||
         name == "expansion-dir" || name == "character" || name == "animation" || name == "tour" ||
         name == "no-tour" || name == "smooth" || name == "no-smooth" || name == "scene" || name == "look" ||
         name == "level" || name == "level-character" || name == "no-level-character" || name == "frames" ||
         name == "help" || (dashes == 1 && name == "h");
}

// A member path as typed: "/" between folders, as a Linux user writes paths
// (and as a shell leaves them, where it would eat a backslash), is the
// archive's "\". Empty when the path may not be stored, with the reason.
std::string TypedMember(const std::string& option, std::string path, bool character, std::string& error) {
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  // An empty path leaves error empty too and so counts as accepted; ApplyCharacterOptions later
  // turns it into the default.
  if (path.empty()) return path;
  if (!(character ? IsStorableCharacter(path) : IsStorableAnimation(path))) {
    // A filled error is the only sign of failure, as the path is returned either way. The message
    // shows the path after the change of separators, so "3do/ky.txt" is reported as "3do\ky.txt".
    error = "--" + option + " \"" + path + "\": not a member path of the archive ending in " +
            (character ? ".3do" : ".key") + " (such as " +
            (character ? "3do/ky.3do" : "3do/key/kyfall.key") + ")";
  }
  return path;
}

// The Windows screen saver's switches, "/" or "-" and one letter in any case
// ("/c:HWND" too, Windows' Settings button). The rest is ParseCommandLine's.
bool IsWindowsSwitch(const std::string& arg) {
  // The length test comes first because arg may be empty, and a lone "/" is no switch.
  if (arg.size() < 2 || (arg[0] != '/' && arg[0] != '-')) return false;
  const std::string word = UpperCaseASCII(arg.substr(1));
  if (word == "S" || word == "C" || word == "P" || word == "A") return true;
  // At least one digit must follow the colon: "/c:1234" is a switch, while "/c:" and "/c:12x" end
  // as unknown options.
  if (word.size() > 2 && word[0] == 'C' && word[1] == ':') {
    return word.find_first_not_of("0123456789", 2) == std::string::npos;
  }
  return false;
}

// Expects an argument that IsWindowsSwitch has accepted, since substr(1) throws on an empty
// string. "/c:HWND" is not among these because its handle is part of the same argument.
bool TakesHandle(const std::string& windowsSwitch) {
  const std::string word = UpperCaseASCII(windowsSwitch.substr(1));
  return word == "P" || word == "A";
}

// Decimal digits only, 1 to kMostFrames.
bool ParseFrameCount(const std::string& text, std::int32_t& frames) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  std::int32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Two limits work together: "3000000000" does not fit 32 bits and fails through ec, while
  // "2000000001" fits and is stopped by kMostFrames. frames is written only on success.
  if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > kMostFrames) return false;
  frames = value;
  return true;
}

// Starts from a fresh result, so whatever was read before the faulty argument is dropped and only
// the message remains.
TLinuxCommandLine UsageError(std::string error) {
  TLinuxCommandLine result;
  result.Parse = TLinuxCommandLine::TParse::UsageError;
  result.Error = std::move(error);
  return result;
}

}  // namespace

// Checks the digits itself, then lets from_chars convert them and report overflow. id is written
// only on success: "0x400001" gives 4194305, and a refused text leaves the caller's value as it
// was.
bool ParseWindowId(const std::string& text, std::uintptr_t& id) {
  int base = 10;
  std::size_t start = 0;
  // A bare "0x" is too short for this test, so it is read as decimal and refused at the "x".
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    start = 2;
  }
  if (start >= text.size()) return false;
  const char* first = text.data() + start;
  const char* last = text.data() + text.size();
  // from_chars would take a sign or a second "0x" in neither base; only digits are ids.
  for (const char* p = first; p != last; ++p) {
    const char c = *p;
    const int digit = HexDigitValue(c);
    // One lookup serves both bases: in decimal, a hexadecimal letter counts 10 or more and is
    // refused here, so "12a" fails without its prefix.
    if (digit < 0 || digit >= base) return false;
  }
  std::uintptr_t value = 0;
  const auto [end, ec] = std::from_chars(first, last, value, base);
  // uintptr_t can be wider than 32 bits, so from_chars alone would let 4294967296 through. Zero is
  // refused because WindowId uses it for the root window.
  if (ec != std::errc() || end != last || value == 0 || value > kLargestWindowId) return false;
  id = value;
  return true;
}

// Options that exclude each other simply overwrite one another, so the later one wins, while a
// second Windows switch is an error. Parse keeps its initial Ok unless --help or an error is met.
TLinuxCommandLine ParseLinuxCommandLine(const std::vector<std::string>& args, const char* xscreensaverWindow) {
  TLinuxCommandLine result;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string name;
    std::optional<std::string> value;
    if (SplitOption(arg, name, value)) {
      // The branches below read *value without testing it, which holds only for the names listed
      // here. An option that reads a value but is missing from this list would dereference an
      // empty optional.
      const bool takesValue = name == "window-id" || name == "game-dir" || name == "expansion-dir" ||
                              name == "character" || name == "animation" || name == "scene" || name == "look" ||
                              name == "level" || name == "frames";
      if (!takesValue && value) return UsageError(arg + " takes no value");
      if (takesValue && !value) {
        if (i + 1 >= args.size()) return UsageError(arg + " needs a value");
        // The next argument is taken whatever it looks like: "--game-dir --root" makes "--root"
        // the folder and sets no place.
        value = args[++i];
      }
      // Ends the reading at once, so mistakes after --help go unreported, while one before it has
      // already returned an error.
      if (name == "help" || name == "h") {
        result.Parse = TLinuxCommandLine::TParse::Help;
        return result;
      }
      if (name == "game-dir") {
        // Unlike a character or level path, an empty folder does not mean a default and is
        // refused.
        if (value->empty()) return UsageError("--game-dir needs a folder");
        result.GameDir = *value;
        continue;
      }
      if (name == "expansion-dir") {
        // In the store an empty expansion folder marks one the player cleared, which stops
        // LoadSettings from searching; this option cannot ask for that.
        if (value->empty()) return UsageError("--expansion-dir needs a folder");
        result.ExpansionDir = *value;
        continue;
      }
      if (name == "character" || name == "animation") {
        std::string error;
        const std::string member = TypedMember(name, *value, name == "character", error);
        if (!error.empty()) return UsageError(error);
        (name == "character" ? result.Character : result.Animation) = member;
        continue;
      }
      if (name == "tour" || name == "no-tour") {
        // --no-tour stores false rather than leaving Tour unset, so it still counts as a given
        // setting and can switch off a stored tour.
        result.Tour = name == "tour";
        continue;
      }
      if (name == "smooth" || name == "no-smooth") {
        result.Smooth = name == "smooth";
        continue;
      }
      if (name == "scene") {
        result.Scene = SceneNamed(*value);
        // An unknown name is an error when typed, whereas LoadSettings quietly falls back to the
        // character for one it finds in the store.
        if (!result.Scene) {
          return UsageError("--scene \"" + *value + "\": not a scene (character, level or levels)");
        }
        continue;
      }
      if (name == "look") {
        result.Look = LookNamed(*value);
        if (!result.Look) return UsageError("--look \"" + *value + "\": not a look (flat or game)");
        continue;
      }
      if (name == "level") {
        // SaveSettings leaves out a level that is not storable without a word, so it is reported
        // here. An empty path passes and stands for the first level.
        if (!IsStorableLevel(*value)) return UsageError("--level: a path with a control character in it");
        result.Level = *value;
        continue;
      }
      if (name == "level-character" || name == "no-level-character") {
        result.LevelCharacter = name == "level-character";
        continue;
      }
      if (name == "frames") {
        if (!ParseFrameCount(*value, result.Frames)) {
          return UsageError("--frames \"" + *value + "\": not a number of frames from 1 to " +
                            std::to_string(kMostFrames));
        }
        // Every branch above has to leave the loop body like this. An option that fell through
        // would set PlaceGiven and, being neither "window" nor "root", have its value read as a
        // window id.
        continue;
      }
      // Where to draw: the last of these options counts.
      result.PlaceGiven = true;
      // Clears the id of an earlier place option: after "--window-id 5 --root" without
      // XSCREENSAVER_WINDOW, the saver must get the root window, not window 5.
      result.WindowId = 0;
      if (name == "window") {
        result.Place = TSaverPlace::Window;
      } else if (name == "root") {
        result.Place = TSaverPlace::GivenWindow;
        // XScreenSaver names its own window there; without it, the root window.
        std::uintptr_t id = 0;
        // A variable that holds no valid id is ignored and leaves 0, the root window; a bad
        // --window-id is an error instead.
        if (xscreensaverWindow && ParseWindowId(xscreensaverWindow, id)) result.WindowId = id;
      } else {
        result.Place = TSaverPlace::GivenWindow;
        if (!ParseWindowId(*value, result.WindowId)) {
          return UsageError("not a window id: \"" + *value + "\" (decimal, or hexadecimal after 0x)");
        }
      }
      continue;
    }
    if (IsWindowsSwitch(arg)) {
      // WindowsSwitches therefore holds one switch and at most its handle, the form in which
      // ParseCommandLine reads args[0] and args[1].
      if (!result.WindowsSwitches.empty()) return UsageError("more than one switch: " + arg);
      result.WindowsSwitches.push_back(arg);
      // The window handle the preview and password requests come with, taken
      // as it is, as Windows takes it; without one the saver runs.
      if (TakesHandle(arg) && i + 1 < args.size()) result.WindowsSwitches.push_back(args[++i]);
      continue;
    }
    // Empty arguments and stray words end here too, as there are no positional arguments.
    return UsageError("unknown option: \"" + arg + "\"");
  }
  return result;
}

// saverMode must come from ParseCommandLine run on this command line's WindowsSwitches. With none
// collected it returns ConfigureAlone, which on Linux stands for a line without a switch.
TLinuxAction LinuxActionFor(const TLinuxCommandLine& commandLine, TSaverMode saverMode) {
  switch (saverMode) {
    case TSaverMode::ConfigureOwned:
      return TLinuxAction::ConfigureHelp;
    case TSaverMode::Preview:
    case TSaverMode::ChangePassword:
      return TLinuxAction::Nothing;
    case TSaverMode::ConfigureAlone:
      // No Windows switch. There is no dialog to open: the saver runs, unless
      // the line only sets settings.
      if ((commandLine.GameDir || commandLine.ExpansionDir || commandLine.Character || commandLine.Animation ||
           commandLine.Tour || commandLine.Smooth || commandLine.Scene || commandLine.Level ||
           commandLine.LevelCharacter || commandLine.Look) &&
          !commandLine.PlaceGiven) {
        // The optionals are tested for presence, not for their value, so --no-tour or an empty
        // --level also leads here. Frames is not a setting: "--tour --frames 50" only stores,
        // while "--frames 50" alone runs the saver.
        return TLinuxAction::StoreSettings;
      }
      return TLinuxAction::RunSaver;
    default:
      // TSaverMode::Run arrives here, from /s or from /p and /a without a handle. Settings on the
      // same line do not hold the saver back: "/s --tour" runs it.
      return TLinuxAction::RunSaver;
  }
}

// Fields whose option was not given keep what settings already held, so settings should be loaded
// before this is called.
void ApplyCharacterOptions(const TLinuxCommandLine& commandLine, TSettings& settings) {
  if (commandLine.Character) {
    // The outer test asks whether the option was given, the inner one whether its path was empty.
    // "--character=" therefore overwrites a stored model with the default, and SaveSettings writes
    // that default because the store already holds a value.
    settings.CharacterMember = commandLine.Character->empty() ? kDefaultCharacterMember : *commandLine.Character;
  }
  if (commandLine.Animation) {
    settings.AnimationMember = commandLine.Animation->empty() ? kDefaultAnimationMember : *commandLine.Animation;
  }
  if (commandLine.Tour) settings.TourCast = *commandLine.Tour;
  if (commandLine.Smooth) settings.Smooth = *commandLine.Smooth;
}

// Level is copied even when empty, since empty is itself a meaning there and needs no default put
// in. GameDir and ExpansionDir are copied neither here nor in ApplyCharacterOptions.
void ApplySceneOptions(const TLinuxCommandLine& commandLine, TSettings& settings) {
  if (commandLine.Scene) settings.Scene = *commandLine.Scene;
  if (commandLine.Level) settings.Level = *commandLine.Level;
  if (commandLine.LevelCharacter) settings.LevelCharacter = *commandLine.LevelCharacter;
  if (commandLine.Look) settings.Look = *commandLine.Look;
}

// Written by hand, not derived from the names in SplitOption, so a new option has to be added here
// and in LinuxHelpText as well.
std::string LinuxUsageText() {
  return "usage: morvane [--window | --root | --window-id ID] [--game-dir DIR]\n"
         "               [--expansion-dir DIR]\n"
         "               [--character PATH] [--animation PATH] [--tour | --no-tour]\n"
         "               [--smooth | --no-smooth] [--scene character|level|levels]\n"
         "               [--level PATH] [--level-character | --no-level-character]\n"
         "               [--look flat|game]\n"
         "               [--frames N]\n"
         "       morvane SETTINGS... | /s | /c | /p ID | /a ID | --help\n";
}

// The usage text is placed between two runs of literals. It is a std::string, which the +
// operators need, as two literals cannot be added to each other.
std::string LinuxHelpText() {
  return "Morvane Screen Saver: the character of Jedi Knight, read from the game's own\n"
         "files, playing an animation while the view tumbles around him.\n"
         "\n" +
         LinuxUsageText() +
         "\n"
         "Where it draws (the last of these counts; each also with one dash):\n"
         "  (none)          full screen in a window of its own, the cursor hidden;\n"
         "                  any key ends it, moving the mouse does not\n"
         "  --window        in a normal window; any key or closing the window ends it\n"
         "  --root          in the root window, or in the window XScreenSaver names in\n"
         "                  XSCREENSAVER_WINDOW; runs until it is told to stop (SIGTERM)\n"
         "  --window-id ID  in the window ID (decimal, or hexadecimal after 0x), as\n"
         "                  XScreenSaver's preview and lock screen give it; runs until\n"
         "                  it is told to stop\n"
         "\n"
         "The game folder (kept in $XDG_CONFIG_HOME/morvane/settings.ini,\n"
         "by default ~/.config/morvane/settings.ini, as JK_DIR=...):\n"
         "  --game-dir DIR  the folder that holds Resource/Res2.gob; stored for later\n"
         "                  runs. Alone it only stores the folder; with a place or /s\n"
         "                  the saver runs on it.\n"
         "  --expansion-dir DIR\n"
         "                  the folder of the expansion, Mysteries of the Sith, the one\n"
         "                  that holds Resource/JKMRES.GOO; stored beside it (MOTS_DIR=).\n"
         "                  Its characters join the tour and its levels the levels.\n"
         "                  Without it the saver looks for the expansion where Steam\n"
         "                  keeps its games, at every start until one is found\n"
         "\n"
         "The character and how it moves, stored beside it in the same way\n"
         "(CHARACTER=, ANIMATION=, TOUR=, SMOOTH=); alone these only store, with a\n"
         "place or /s the saver runs:\n"
         "  --character PATH\n"
         "                  the model to show: a member of Res2.gob such as 3do/ky.3do\n"
         "                  (\"/\" or \"\\\" between folders); empty: Ky, the default\n"
         "  --animation PATH\n"
         "                  the animation it plays, such as 3do/key/kyfall.key; empty:\n"
         "                  the default. A pair the archive no longer holds gives way\n"
         "                  to the default pair when the saver starts\n"
         "  --tour          after each loop of the animation (at least 10 seconds, at\n"
         "                  most a minute) another character of the game comes on,\n"
         "                  with one of its own animations; none comes back before\n"
         "                  every other one has been shown\n"
         "  --no-tour       the one character only (the default)\n"
         "  --smooth        smooth motion: each animation plays at its own frames a\n"
         "                  second, posed between its frames, and the view turns\n"
         "                  continuously, at the display's refresh rate\n"
         "  --no-smooth     a frame and a step of the view every tenth of a second\n"
         "                  (the default)\n"
         "  (morvane-inspect --game-dir DIR cast lists the characters and the\n"
         "  animations made for each.)\n"
         "\n"
         "What it shows and how, stored beside them in the same way (SCENE=, LEVEL=,\n"
         "LEVEL_CHARACTER=, LOOK=):\n"
         "  --scene character\n"
         "                  the character turning in the dark (the default)\n"
         "  --scene level   a flight through one level of the game\n"
         "  --scene levels  a flight through each level of the game in turn\n"
         "  --level PATH    the level --scene level flies through: a level inside an\n"
         "                  archive (DIR/Episode/JK1.GOB>jkl/01narshadda.jkl) or a\n"
         "                  loose one (DIR/Episode/jkl/mine.jkl); a relative path is\n"
         "                  taken from the current folder; empty: the first level the\n"
         "                  game folder holds\n"
         "  --level-character\n"
         "                  in a level, a character of the cast stands at a player\n"
         "                  start\n"
         "  --no-level-character\n"
         "                  the level alone (the default)\n"
         "  --look flat     every texture at full brightness (the default)\n"
         "  --look game     the game's own look: its colormap's colours, each face\n"
         "                  lit as the game lights it, under a light that moves with\n"
         "                  the view\n"
         "  (morvane-inspect --game-dir DIR levels lists the levels and their paths.)\n"
         "\n"
         "The Windows screen saver's switches, for the same command lines:\n"
         "  /s              the saver, full screen (as with no option)\n"
         "  /c              says how to set the game folder on Linux\n"
         "  /p ID, /a ID    preview and password change: nothing is shown\n"
         "\n"
         "  --frames N      ends by itself once N frames are shown (10 a second, or one\n"
         "                  a display refresh with --smooth), as a key would end it:\n"
         "                  for timing the saver and for recordings\n"
         "  --help          this text\n"
         "\n"
         "SIGTERM and SIGINT end it as a key does: the settings are saved. Errors go to\n"
         "standard error.\n";
}
