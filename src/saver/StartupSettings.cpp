#include "saver/StartupSettings.h"

#include <charconv>
#include <utility>
#include <vector>

#include "core/Ascii.h"
#include "core/TextScan.h"
#include "files/GameFolderSearch.h"
#include "files/ResourceLookup.h"
#include "platform/Foreground.h"
#include "platform/GameSearchRoots.h"
#include "platform/SettingsStore.h"

namespace {

// A window handle as Windows passes it: a decimal number, digits only, that
// fits a handle.
bool ParseWindowHandle(const std::string& text, TWindowHandle& handle) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  TWindowHandle value = 0;
  const char* last = text.data() + text.size();
  const auto [end, ec] = std::from_chars(text.data(), last, value);
  if (ec != std::errc() || end != last) return false;
  handle = value;
  return true;
}

// Windows' own Settings button passes "/c:HWND", the owner window after a
// colon. Returns true and the handle for a switch word "C:" followed by a
// decimal number that fits a handle.
bool ParseConfigureWithOwner(const std::string& word, TWindowHandle& owner) {
  return word.size() >= 3 && word[0] == 'C' && word[1] == ':' && ParseWindowHandle(word.substr(2), owner);
}

// A value of the character's kind: the stored value when it can be stored,
// otherwise the default.
std::string StoredMemberOr(const std::string& value, const char* extension, const char* fallback) {
  return IsStorableMember(value, extension) ? value : std::string(fallback);
}

// Adds a value that came with the character's settings to those to write,
// when it is not the default or when the store holds one already
// (ReadString gives "" both for a missing value and for a key that cannot be
// opened, which then has none).
void AddUnlessNeverSet(TSettingsStore& store, std::vector<std::pair<std::string, std::string>>& values,
                       const char* name, const std::string& value, const std::string& fallback) {
  std::string held;
  if (value == fallback && (!store.ReadString(name, held) || held.empty())) return;
  values.emplace_back(name, value);
}

}  // namespace

bool IsStorableMember(const std::string& member, const char* extension) {
  if (!StaysUnderItsFolder(member) || member.find('>') != std::string::npos) return false;
  for (const char c : member) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  }
  const std::string wanted(extension);
  if (member.size() <= wanted.size()) return false;
  const std::string tail = member.substr(member.size() - wanted.size());
  const char before = member[member.size() - wanted.size() - 1];
  return UpperCaseASCII(tail) == UpperCaseASCII(wanted) && before != '\\' && before != '/';
}

bool IsStorableLevel(const std::string& path) {
  for (const char c : path) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  }
  return true;
}

TCommandLine ParseCommandLine(const std::vector<std::string>& args,
                              const std::function<TWindowHandle()>& foregroundWindow) {
  TCommandLine result;
  if (args.empty()) {
    result.SaverMode = TSaverMode::ConfigureAlone;
    return result;
  }
  // The first character is the switch's "/" or "-"; only the rest counts.
  const std::string word = args[0].empty() ? std::string() : UpperCaseASCII(args[0].substr(1));
  if (word == "C") {
    result.SaverMode = TSaverMode::ConfigureOwned;
    result.ParentWindow = foregroundWindow();
    return result;
  }
  TWindowHandle owner = 0;
  if (ParseConfigureWithOwner(word, owner)) {
    result.SaverMode = TSaverMode::ConfigureOwned;
    result.ParentWindow = owner;
    return result;
  }
  if (word == "A" && args.size() >= 2) {
    result.SaverMode = TSaverMode::ChangePassword;
    return result;
  }
  if (word == "P" && args.size() >= 2) {
    // The preview box of Windows' settings, in which the saver draws; a
    // handle that is no number leaves it 0, and the preview ends at once.
    result.SaverMode = TSaverMode::Preview;
    ParseWindowHandle(args[1], result.ParentWindow);
    return result;
  }
  result.SaverMode = TSaverMode::Run;
  result.ParentWindow = foregroundWindow();
  return result;
}

TCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  return ParseCommandLine(args, CurrentForegroundWindow);
}

std::string SearchPlatformForGame() { return FindGameFolder(PlatformGameSearchRoots()); }

std::string SearchPlatformForExpansion() { return FindExpansionFolder(PlatformGameSearchRoots()); }

TSettings LoadSettings(TSettingsStore& store, const TGameFolderSearch& searchForGame,
                       const TGameFolderSearch& searchForExpansion) {
  TSettings settings;
  std::string value;
  if (store.ReadString(kGameDirValueName, value) && !value.empty()) {
    settings.GameDir = value;
  } else if (std::string found = searchForGame(); !found.empty()) {
    settings.GameDir = std::move(found);  // stored at the end, as any other folder
  }
  // The expansion is searched for as long as none is stored: a player may
  // install it after the game, and the saver then finds it at its next
  // start. A stored folder is never searched past, even one that is gone,
  // and neither is an empty one, which the player's clearing it left.
  if (store.ReadString(kExpansionDirValueName, value) && !value.empty()) {
    settings.ExpansionDir = value;
    settings.HasExpansion = true;
  } else if (store.HoldsValue(kExpansionDirValueName)) {
    settings.ExpansionDeclined = true;
  } else if (std::string found = searchForExpansion(); !found.empty()) {
    settings.ExpansionDir = std::move(found);  // stored at the end, as the game's folder is
    settings.HasExpansion = true;
  }
  if (store.ReadString(kCharacterValueName, value)) {
    settings.CharacterMember = StoredMemberOr(value, ".3do", kDefaultCharacterMember);
  }
  if (store.ReadString(kAnimationValueName, value)) {
    settings.AnimationMember = StoredMemberOr(value, ".key", kDefaultAnimationMember);
  }
  if (store.ReadString(kTourValueName, value)) settings.TourCast = value == "1";
  if (store.ReadString(kSmoothValueName, value)) settings.Smooth = value == "1";
  // A scene this build does not know (a later one's) shows the character.
  if (store.ReadString(kSceneValueName, value)) settings.Scene = SceneNamed(value).value_or(TSceneKind::Character);
  if (store.ReadString(kLevelValueName, value) && IsStorableLevel(value)) settings.Level = value;
  if (store.ReadString(kLevelCharacterValueName, value)) settings.LevelCharacter = value == "1";
  // A time out of range (or no number) reads as the default.
  std::int32_t seconds = 0;
  if (store.ReadString(kLevelSecondsValueName, value) && ParseInt(value, seconds) && seconds >= kFewestLevelSeconds &&
      seconds <= kMostLevelSeconds) {
    settings.LevelSeconds = seconds;
  }
  // A look this build does not know is drawn flat.
  if (store.ReadString(kLookValueName, value)) settings.Look = LookNamed(value).value_or(TLook::Flat);
  return settings;
}

void SaveSettings(TSettingsStore& store, const TSettings& settings) {
  std::vector<std::pair<std::string, std::string>> values = {{kGameDirValueName, settings.GameDir}};
  AddUnlessNeverSet(store, values, kCharacterValueName, settings.CharacterMember, kDefaultCharacterMember);
  AddUnlessNeverSet(store, values, kAnimationValueName, settings.AnimationMember, kDefaultAnimationMember);
  AddUnlessNeverSet(store, values, kTourValueName, settings.TourCast ? "1" : "0", "0");
  AddUnlessNeverSet(store, values, kSmoothValueName, settings.Smooth ? "1" : "0", "0");
  AddUnlessNeverSet(store, values, kSceneValueName, SceneName(settings.Scene), SceneName(TSceneKind::Character));
  if (IsStorableLevel(settings.Level)) AddUnlessNeverSet(store, values, kLevelValueName, settings.Level, "");
  AddUnlessNeverSet(store, values, kLevelCharacterValueName, settings.LevelCharacter ? "1" : "0", "0");
  AddUnlessNeverSet(store, values, kLevelSecondsValueName, std::to_string(settings.LevelSeconds),
                    std::to_string(kDefaultLevelSeconds));
  AddUnlessNeverSet(store, values, kLookValueName, LookName(settings.Look), LookName(TLook::Flat));
  // No expansion is no value at all, so that a store without one stays as
  // an older build left it; one the player cleared is an empty value.
  if (settings.ExpansionDeclined && !settings.HasExpansion) {
    values.emplace_back(kExpansionDirValueName, "");
  } else {
    AddUnlessNeverSet(store, values, kExpansionDirValueName, settings.ExpansionDirInUse(), "");
  }
  // In one write: a save cut short leaves the old settings or the new ones,
  // never a new game folder beside the old folder's character.
  store.WriteStrings(values);
}

TStartup KessviewInitStartup(const std::vector<std::string>& args, TSettingsStore& store,
                             const TGameFolderSearch& searchForGame, const TGameFolderSearch& searchForExpansion) {
  TStartup startup;
  startup.CommandLine = ParseCommandLine(args);
  startup.Settings = LoadSettings(store, searchForGame, searchForExpansion);
  return startup;
}

void KessviewInitShutdown(TSettingsStore& store, const TSettings& settings) { SaveSettings(store, settings); }
