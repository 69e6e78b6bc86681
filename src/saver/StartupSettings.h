#pragma once
// The command line the screen-saver machinery passes, and the stored settings
// (the game folder; the character, its animation, the tour and smooth
// motion) loaded at start-up and saved at every normal end.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Settings.h"

class TSettingsStore;

inline constexpr const char* kGameDirValueName = "JK_DIR";
// Beside JK_DIR under the same key, each a value of its own, so that an older
// build, which reads JK_DIR alone, is not disturbed by them: the character's
// member path (CharacterMember), the animation's (AnimationMember), the
// tour (TourCast) and smooth motion (Smooth), the last two as "1" or "0".
inline constexpr const char* kCharacterValueName = "CHARACTER";
inline constexpr const char* kAnimationValueName = "ANIMATION";
inline constexpr const char* kTourValueName = "TOUR";
inline constexpr const char* kSmoothValueName = "SMOOTH";
// The scene (Scene, by SceneName), the level (Level), the character in it
// (LevelCharacter, "1" or "0") and the tour's time on each level
// (LevelSeconds, whole seconds), beside them.
inline constexpr const char* kSceneValueName = "SCENE";
inline constexpr const char* kLevelValueName = "LEVEL";
inline constexpr const char* kLevelCharacterValueName = "LEVEL_CHARACTER";
inline constexpr const char* kLevelSecondsValueName = "LEVEL_SECONDS";
// The look (Look, by LookName).
inline constexpr const char* kLookValueName = "LOOK";
// The expansion's folder (ExpansionDir, while HasExpansion), beside the
// game's.
inline constexpr const char* kExpansionDirValueName = "MOTS_DIR";

// Whether a member path can be stored as the character (extension ".3do")
// or the animation (".key"): not empty; a name the resource lookup takes
// from data (not absolute, not climbing out with ".."); no ">" (it would
// make a second container path of it) and no control bytes; and ending in
// the extension (ASCII case ignored) after a name.
bool IsStorableMember(const std::string& member, const char* extension);
// Whether a level's path can be stored: no control bytes (a line end would
// cut the settings file's line), the empty path included.
bool IsStorableLevel(const std::string& path);
inline bool IsStorableCharacter(const std::string& member) { return IsStorableMember(member, ".3do"); }
inline bool IsStorableAnimation(const std::string& member) { return IsStorableMember(member, ".key"); }

// A window as the system's screen-saver machinery names it: a number.
using TWindowHandle = std::uintptr_t;

// What the command line asks for: the dialog without an owner or owned by
// ParentWindow, the saver, the preview in ParentWindow (nothing shown where
// it is 0), or the password change (nothing shown).
enum class TSaverMode : std::int32_t {
  ConfigureAlone = 1,
  ConfigureOwned = 2,
  Run = 3,
  Preview = 4,
  ChangePassword = 5,
};

struct TCommandLine {
  TSaverMode SaverMode = TSaverMode::ConfigureAlone;
  TWindowHandle ParentWindow = 0;
};

// SaverMode and ParentWindow from the arguments (without the program's own
// name). foregroundWindow is asked for the window that had the focus when
// the program started.
TCommandLine ParseCommandLine(const std::vector<std::string>& args,
                              const std::function<TWindowHandle()>& foregroundWindow);
// The same, asking the platform for the foreground window.
TCommandLine ParseCommandLine(const std::vector<std::string>& args);

// Where LoadSettings looks for the game when no game folder is stored, and
// for the expansion when no expansion folder is: the folder found, or "" for
// none.
using TGameFolderSearch = std::function<std::string()>;
// The places players have the game today, as the platform names them
// (FindGameFolder on PlatformGameSearchRoots), and the expansion
// (FindExpansionFolder on the same).
std::string SearchPlatformForGame();
std::string SearchPlatformForExpansion();

// The settings: the defaults, with what the store holds read over them.
// JK_DIR becomes GameDir when the store holds one. When it holds none
// (the key cannot be opened, or it has no JK_DIR or an empty one: ReadString
// gives "" for both, and an empty folder names none), it is the first run:
// searchForGame is asked, and the folder it found becomes GameDir; without
// one the default stays. A stored folder always wins, even one that does
// not exist. MOTS_DIR, the same way: a stored folder (not empty) becomes
// ExpansionDir with HasExpansion, even one that is gone (its archive is then
// passed over where it is looked in, and the folder stays stored); with none
// stored, searchForExpansion is asked at every start, and a folder found is
// taken as if stored (and stored at the end); without one the expansion is
// not read. Then CHARACTER, ANIMATION, TOUR and SMOOTH. A character or animation that is absent,
// empty or not storable (IsStorableMember) reads as its default (3do\ky.3do,
// 3do\key\kyfall.key); TOUR and SMOOTH are each on for "1" alone, and
// anything else ("0", absent, empty, "yes") reads as off, the default.
// Whether the members are in the archive is the scene's to find out, when it
// loads.
TSettings LoadSettings(TSettingsStore& store, const TGameFolderSearch& searchForGame = SearchPlatformForGame,
                       const TGameFolderSearch& searchForExpansion = SearchPlatformForExpansion);
// Writes the settings' GameDir as JK_DIR, creating the key if needed, with CHARACTER,
// ANIMATION, TOUR and SMOOTH: each only when it differs from its default or
// the store already holds it (MOTS_DIR: once HasExpansion names a folder),
// so that a store that never held them is left as an older build leaves it,
// and going back to a default is stored too. All in one
// WriteStrings, as one change where the store makes one. A store that
// cannot be written is passed over silently: the saver must still end
// normally.
void SaveSettings(TSettingsStore& store, const TSettings& settings);

// The unit's start-up (ParseCommandLine, then LoadSettings) and shut-down
// (SaveSettings).
struct TStartup {
  TCommandLine CommandLine;
  TSettings Settings;
};
TStartup KessviewInitStartup(const std::vector<std::string>& args, TSettingsStore& store,
                             const TGameFolderSearch& searchForGame = SearchPlatformForGame,
                             const TGameFolderSearch& searchForExpansion = SearchPlatformForExpansion);
void KessviewInitShutdown(TSettingsStore& store, const TSettings& settings);
