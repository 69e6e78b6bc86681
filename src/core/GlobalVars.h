#pragma once
// The program's settings: the game folder, the paths derived from it, and
// the mode the command line chose. Process-wide, read and written by every
// unit on the one user-interface thread.

#include <cstdint>
#include <string>

using TWindowHandle = std::uintptr_t;

extern std::string GameDir;
extern std::string ExpansionDir;
extern std::string GameGobPath;
extern std::string ExpansionGobPath;
extern std::string ModelPath;
extern std::string AnimationPath;
extern std::string ModelRootDir;

// 1: configure without owner; 2: configure owned by ParentWindow; 3: run the
// saver; 4: preview (nothing shown); 5: password change (nothing shown).
extern std::int32_t SaverMode;
extern TWindowHandle ParentWindow;

inline constexpr const char* kDefaultGameDir = "C:\\Games\\Jedi Knight";
inline constexpr const char* kDefaultExpansionDir = "C:\\Games\\Mysteries of the Sith";
inline constexpr const char* kGameGobSuffix = "\\Resource\\Res2.gob";
inline constexpr const char* kExpansionGobSuffix = "\\Resource\\jkmres.goo";
inline constexpr const char* kModelMember = ">3do\\ky.3do";
inline constexpr const char* kAnimationMember = ">3do\\key\\kyfall.key";

// Assigns the defaults, in this order: GameDir, ExpansionDir, GameGobPath,
// ExpansionGobPath, ModelPath, AnimationPath; ModelRootDir empty.
void GlobalVarsStartup();
// Clears the seven text settings.
void GlobalVarsShutdown();

// Rebuilds the paths that follow from GameDir after it changed: GameGobPath,
// ExpansionGobPath (cleared: the expansion's archive is never searched),
// ModelPath and AnimationPath. Paths are joined by plain concatenation.
void RebuildGamePaths();
