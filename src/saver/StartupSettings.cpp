#include "saver/StartupSettings.h"

#include <charconv>

#include "core/TextScan.h"
#include "platform/Foreground.h"
#include "platform/SettingsStore.h"

namespace {

// Windows' own Settings button passes "/c:HWND", the owner window after a
// colon. Returns true and the handle for a switch word "C:" followed by a
// decimal number that fits a handle.
bool ParseConfigureWithOwner(const std::string& word, TWindowHandle& owner) {
  if (word.size() < 3 || word[0] != 'C' || word[1] != ':') return false;
  const char* first = word.data() + 2;
  const char* last = word.data() + word.size();
  for (const char* p = first; p != last; ++p) {
    if (*p < '0' || *p > '9') return false;
  }
  TWindowHandle value = 0;
  const auto [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || end != last) return false;
  owner = value;
  return true;
}

}  // namespace

void ParseCommandLine(const std::vector<std::string>& args, const std::function<TWindowHandle()>& foregroundWindow) {
  ParentWindow = 0;
  if (args.empty()) {
    SaverMode = 1;
    return;
  }
  // The first character is the switch's "/" or "-"; only the rest counts.
  const std::string word = args[0].empty() ? std::string() : UpperCaseASCII(args[0].substr(1));
  if (word == "C") {
    SaverMode = 2;
    ParentWindow = foregroundWindow();
    return;
  }
  TWindowHandle owner = 0;
  if (ParseConfigureWithOwner(word, owner)) {
    SaverMode = 2;
    ParentWindow = owner;
    return;
  }
  if (word == "A" && args.size() >= 2) {
    SaverMode = 5;
    return;
  }
  if (word == "P" && args.size() >= 2) {
    SaverMode = 4;
    return;
  }
  SaverMode = 3;
  ParentWindow = foregroundWindow();
}

void ParseCommandLine(const std::vector<std::string>& args) { ParseCommandLine(args, CurrentForegroundWindow); }

void LoadSettings(TSettingsStore& store) {
  std::string value;
  if (store.ReadString(kGameDirValueName, value)) GameDir = value;
  RebuildGamePaths();
}

void SaveSettings(TSettingsStore& store) { store.WriteString(kGameDirValueName, GameDir); }

void KessviewInitStartup(const std::vector<std::string>& args, TSettingsStore& store) {
  ParseCommandLine(args);
  LoadSettings(store);
}

void KessviewInitShutdown(TSettingsStore& store) { SaveSettings(store); }
