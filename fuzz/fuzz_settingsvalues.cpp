// The stored settings as start-up takes them (LoadSettings), from a store
// that gives back whatever strings the input holds, as a registry key
// edited by hand can. The first byte says whether the key can be opened
// (bit 0), whether the search for the game finds a folder (bit 1) and
// whether the search for the expansion does (bit 2); the rest, split at its
// zero bytes, are JK_DIR, CHARACTER, ANIMATION, TOUR, SMOOTH and MOTS_DIR in
// that order (values past the last piece are missing). Whatever
// they hold, the settings come out as ones the saver can use, and saving
// them and loading them again gives them back.
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/Settings.h"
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

const char kFound[] = "/found/by/the/search";
const char kExpansionFound[] = "/expansion/found/by/the/search";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool keyExists = data[0] & 1, searchFinds = data[0] & 2, expansionSearchFinds = data[0] & 4;
  TMemoryStore store;
  store.KeyExists = keyExists;
  const char* const names[] = {kGameDirValueName, kCharacterValueName, kAnimationValueName, kTourValueName,
                               kSmoothValueName, kExpansionDirValueName};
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

  const TSettings loaded = LoadSettings(store, [&] { return std::string(searchFinds ? kFound : ""); },
                                        [&] { return std::string(expansionSearchFinds ? kExpansionFound : ""); });
  const std::string jkDir = stored(kGameDirValueName);
  Check(loaded.GameDir == (!jkDir.empty() ? jkDir : searchFinds ? kFound : kDefaultGameDir));
  Check(IsStorableCharacter(loaded.CharacterMember) && IsStorableAnimation(loaded.AnimationMember));
  Check(loaded.CharacterMember == stored(kCharacterValueName) || loaded.CharacterMember == kDefaultCharacterMember);
  Check(loaded.AnimationMember == stored(kAnimationValueName) || loaded.AnimationMember == kDefaultAnimationMember);
  Check(loaded.TourCast == (stored(kTourValueName) == "1"));
  Check(loaded.Smooth == (stored(kSmoothValueName) == "1"));
  const std::string motsDir = stored(kExpansionDirValueName);
  const std::string expansionDir = !motsDir.empty() ? motsDir : expansionSearchFinds ? kExpansionFound : "";
  Check(loaded.HasExpansion == !expansionDir.empty() && loaded.ExpansionDirInUse() == expansionDir);
  Check(loaded.ExpansionGobPath() == (expansionDir.empty() ? "" : expansionDir + kExpansionGobSuffix));
  Check(loaded.GameGobPath() == loaded.GameDir + kGameGobSuffix &&
        loaded.ModelPath() == loaded.GameGobPath() + ">" + loaded.CharacterMember &&
        loaded.AnimationPath() == loaded.GameGobPath() + ">" + loaded.AnimationMember);

  // Saved into a key that never held them, and into the one they came from,
  // they load again as they are (the search is not asked: a folder is
  // stored; the expansion's is asked again only when none was known, and
  // then finds none).
  TMemoryStore fresh;
  fresh.KeyExists = false;
  for (TMemoryStore* target : {&fresh, &store}) {
    SaveSettings(*target, loaded);
    const TSettings again = LoadSettings(
        *target, [] { return std::string("/not/to/be/asked"); },
        [&] { return std::string(loaded.HasExpansion ? "/not/to/be/asked" : ""); });
    Check(again == loaded);
  }
  return 0;
}
