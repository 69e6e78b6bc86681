// The stored settings as start-up takes them (LoadSettings), from a store
// that gives back whatever strings the input holds, as a registry key
// edited by hand can. The first byte says whether the key can be opened
// (bit 0) and whether the search for the game finds a folder (bit 1); the
// rest, split at its zero bytes, are JK_DIR, CHARACTER, ANIMATION, TOUR and
// SMOOTH in that order (values past the last piece are missing). Whatever
// they hold, the settings come out as ones the saver can use, and saving
// them and loading them again gives them back.
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/GlobalVars.h"
#include "platform/SettingsStore.h"
#include "saver/StartupSettings.h"

namespace {

// A key in memory that may be missing, holding named string values.
class TMemoryStore : public TSettingsStore {
 public:
  bool KeyExists = true;
  std::map<std::string, std::string> Values;

  bool ReadString(const std::string& name, std::string& value) override {
    if (!KeyExists) return false;
    const auto it = Values.find(name);
    value = it == Values.end() ? std::string() : it->second;
    return true;
  }
  bool WriteString(const std::string& name, const std::string& value) override {
    KeyExists = true;
    Values[name] = value;
    return true;
  }
};

void Check(bool holds) {
  if (!holds) std::abort();
}

// The process-wide values a load left, to compare one load with the next.
struct TLoadedValues {
  std::string GameDir, CharacterMember, AnimationMember, GameGobPath, ModelPath, AnimationPath;
  bool TourCast = false;
  bool Smooth = false;
  bool operator==(const TLoadedValues&) const = default;
};

TLoadedValues Current() {
  return {GameDir, CharacterMember, AnimationMember, GameGobPath, ModelPath, AnimationPath, TourCast, Smooth};
}

const char kFound[] = "/found/by/the/search";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool keyExists = data[0] & 1, searchFinds = data[0] & 2;
  TMemoryStore store;
  store.KeyExists = keyExists;
  const char* const names[] = {kGameDirValueName, kCharacterValueName, kAnimationValueName, kTourValueName,
                               kSmoothValueName};
  std::vector<std::string> pieces(1);
  for (std::size_t i = 1; i < size; ++i) {
    if (data[i] == 0) {
      pieces.emplace_back();
    } else {
      pieces.back() += static_cast<char>(data[i]);
    }
  }
  // A key that is missing holds nothing: values appear only in one that is
  // there (written into a missing key, junk left in the map would come to
  // light as values no one stored).
  if (keyExists) {
    for (std::size_t i = 0; i < pieces.size() && i < std::size(names); ++i) store.Values[names[i]] = pieces[i];
  }
  const auto stored = [&](const char* name) {
    const auto it = store.Values.find(name);
    return keyExists && it != store.Values.end() ? it->second : std::string();
  };

  GlobalVarsStartup();
  LoadSettings(store, [&] { return std::string(searchFinds ? kFound : ""); });
  const std::string jkDir = stored(kGameDirValueName);
  Check(GameDir == (!jkDir.empty() ? jkDir : searchFinds ? kFound : kDefaultGameDir));
  Check(IsStorableCharacter(CharacterMember) && IsStorableAnimation(AnimationMember));
  Check(CharacterMember == stored(kCharacterValueName) || CharacterMember == kDefaultCharacterMember);
  Check(AnimationMember == stored(kAnimationValueName) || AnimationMember == kDefaultAnimationMember);
  Check(TourCast == (stored(kTourValueName) == "1"));
  Check(Smooth == (stored(kSmoothValueName) == "1"));
  Check(GameGobPath == GameDir + kGameGobSuffix && ModelPath == GameGobPath + ">" + CharacterMember &&
        AnimationPath == GameGobPath + ">" + AnimationMember);
  const TLoadedValues loaded = Current();

  // Saved into a key that never held them, and into the one they came from,
  // they load again as they are (the search is not asked: a folder is stored).
  TMemoryStore fresh;
  fresh.KeyExists = false;
  for (TMemoryStore* target : {&fresh, &store}) {
    SaveSettings(*target);
    GlobalVarsStartup();
    LoadSettings(*target, [] { return std::string("/not/to/be/asked"); });
    Check(Current() == loaded);
  }
  return 0;
}
