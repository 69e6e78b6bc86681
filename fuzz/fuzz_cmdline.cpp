// The Linux program's command line. The input is split at its zero bytes,
// as the kernel hands a program its arguments: the first piece is the value
// of XSCREENSAVER_WINDOW (unset when empty), the others are the arguments.
// What a line that parses sets keeps the parser's promises (member paths the
// settings can store, a window id that is one), reads the same written
// again in one plain form, and leads, through the Windows switches, to a
// mode and an action.
#include <cstdlib>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "saver/LinuxCommandLine.h"
#include "saver/StartupSettings.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

// The parsed line as one canonical command line: the settings with their
// values after "=", then the place, then the Windows switches.
std::vector<std::string> Canonical(const TLinuxCommandLine& line) {
  std::vector<std::string> args;
  if (line.GameDir) args.push_back("--game-dir=" + *line.GameDir);
  if (line.Character) args.push_back("--character=" + *line.Character);
  if (line.Animation) args.push_back("--animation=" + *line.Animation);
  if (line.Tour) args.push_back(*line.Tour ? "--tour" : "--no-tour");
  if (line.Smooth) args.push_back(*line.Smooth ? "--smooth" : "--no-smooth");
  if (line.PlaceGiven) {
    if (line.Place == TSaverPlace::Window) {
      args.push_back("--window");
    } else if (line.WindowId != 0) {
      args.push_back("--window-id=" + std::to_string(line.WindowId));
    } else {
      args.push_back("--root");
    }
  }
  args.insert(args.end(), line.WindowsSwitches.begin(), line.WindowsSwitches.end());
  return args;
}

bool SameLine(const TLinuxCommandLine& a, const TLinuxCommandLine& b) {
  return a.Parse == b.Parse && a.Error == b.Error && a.Place == b.Place && a.PlaceGiven == b.PlaceGiven &&
         a.WindowId == b.WindowId && a.GameDir == b.GameDir && a.Character == b.Character &&
         a.Animation == b.Animation && a.Tour == b.Tour && a.Smooth == b.Smooth &&
         a.WindowsSwitches == b.WindowsSwitches;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> pieces(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      pieces.emplace_back();
    } else {
      pieces.back() += static_cast<char>(data[i]);
    }
  }
  const std::vector<std::string> args(pieces.begin() + 1, pieces.end());
  const char* xscreensaverWindow = pieces[0].empty() ? nullptr : pieces[0].c_str();

  for (const std::string& piece : pieces) {
    std::uintptr_t id = 0;
    if (!ParseWindowId(piece, id)) continue;
    std::uintptr_t again = 0;
    Check(id != 0 && id <= 0xFFFFFFFFu && ParseWindowId(std::to_string(id), again) && again == id);
  }

  const TLinuxCommandLine line = ParseLinuxCommandLine(args, xscreensaverWindow);
  Check(line.Error.empty() == (line.Parse != TLinuxCommandLine::TParse::UsageError));
  if (line.Parse != TLinuxCommandLine::TParse::Ok) return 0;

  Check(!line.GameDir || !line.GameDir->empty());
  Check(!line.Character || line.Character->empty() || IsStorableCharacter(*line.Character));
  Check(!line.Animation || line.Animation->empty() || IsStorableAnimation(*line.Animation));
  Check(line.PlaceGiven || (line.Place == TSaverPlace::FullScreen && line.WindowId == 0));
  Check(line.WindowId <= 0xFFFFFFFFu && (line.WindowId == 0 || line.Place == TSaverPlace::GivenWindow));
  Check(line.WindowsSwitches.size() <= 2);
  Check(SameLine(ParseLinuxCommandLine(Canonical(line), nullptr), line));

  // What main does with it: the Windows switches choose the mode, the
  // options the character.
  const TCommandLine switches = ParseCommandLine(line.WindowsSwitches, [] { return TWindowHandle{0x5150}; });
  const auto mode = static_cast<std::int32_t>(switches.SaverMode);
  Check(mode >= 1 && mode <= 5);
  LinuxActionFor(line, switches.SaverMode);
  TSettings settings;
  ApplyCharacterOptions(line, settings);
  Check(IsStorableCharacter(settings.CharacterMember) && IsStorableAnimation(settings.AnimationMember));
  return 0;
}
