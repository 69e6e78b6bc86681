#pragma once
// The program's settings: the game folder, the paths derived from it, and
// the mode the command line chose. Process-wide, read and written by every
// unit on the one user-interface thread.

#include <cstdint>
#include <string>

#include "core/Settings.h"

using TWindowHandle = std::uintptr_t;

extern std::string GameDir;
extern std::string ExpansionDir;
extern std::string GameGobPath;
extern std::string ExpansionGobPath;
extern std::string ModelPath;
extern std::string AnimationPath;
extern std::string ModelRootDir;

// The character the saver shows and the animation it plays: member paths
// inside the game's archive (GameGobPath), as the archive names them
// (3do\ky.3do). TourCast: after the first character, the saver tours the
// whole cast (SceneDriver). Smooth: each animation plays at its own frames
// a second, posed between its frames, and the camera turns continuously, at
// the display's refresh; off, one frame and one step a 100 ms tick. Stored
// beside the game folder (StartupSettings).
extern std::string CharacterMember;
extern std::string AnimationMember;
extern bool TourCast;
extern bool Smooth;

// 1: configure without owner; 2: configure owned by ParentWindow; 3: run the
// saver; 4: preview in ParentWindow (nothing shown where it is 0); 5: password
// change (nothing shown).
extern std::int32_t SaverMode;
extern TWindowHandle ParentWindow;

// Assigns the defaults, in this order: GameDir, ExpansionDir, GameGobPath,
// ExpansionGobPath, CharacterMember, AnimationMember, ModelPath,
// AnimationPath; ModelRootDir empty; TourCast and Smooth off.
void GlobalVarsStartup();
// Clears the nine text settings and turns TourCast and Smooth off.
void GlobalVarsShutdown();

// Rebuilds the paths that follow from GameDir, CharacterMember and
// AnimationMember after one of them changed: GameGobPath, ExpansionGobPath
// (cleared: the expansion's archive is never searched), ModelPath
// (GameGobPath ">" CharacterMember) and AnimationPath (GameGobPath ">"
// AnimationMember). Paths are joined by plain concatenation.
void RebuildGamePaths();

// Whether the character and the animation are the ones shown by default
// (kDefaultCharacterMember, kDefaultAnimationMember), spelled as they are.
bool ShowsDefaultCharacter();

// The settings as the variables hold them now, for units that take a
// settings value while their callers still keep the variables.
TSettings SettingsFromGlobals();
