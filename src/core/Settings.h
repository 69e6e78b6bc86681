#pragma once
// The program's settings as a value: the game folder and the expansion's,
// the character and its animation, the tour and smooth motion. Loaded at
// start and saved at the end by the saver's main (StartupSettings), edited
// by the dialog, and handed to whoever needs them; the paths that follow
// from them are computed where they are needed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kDefaultGameDir = "C:\\Games\\Jedi Knight";
inline constexpr const char* kDefaultExpansionDir = "C:\\Games\\Mysteries of the Sith";
inline constexpr const char* kGameGobSuffix = "\\Resource\\Res2.gob";
// The expansion's resource archive, spelled as the expansion ships it (its
// folder's names are found in any case: Windows ignores case, and the POSIX
// file system matches a name not found as spelled without regard to case).
inline constexpr const char* kExpansionGobSuffix = "\\Resource\\JKMRES.GOO";
inline constexpr const char* kModelMember = ">3do\\ky.3do";
inline constexpr const char* kAnimationMember = ">3do\\key\\kyfall.key";
// The same members without the ">" that joins them to the archive's path.
inline constexpr const char* kDefaultCharacterMember = kModelMember + 1;
inline constexpr const char* kDefaultAnimationMember = kAnimationMember + 1;

// Where the game's resources are looked for: the archive of the level on
// the screen, or of the expansion's character on the screen, whose own
// resources come first (empty: none), the loose folder beside the model on
// the screen (empty: none), then the game's archive, the game's other
// archives (a level's textures are in Res1hi.gob), then the expansion's
// (empty: not searched; materials alone are looked for there).
struct TResourcePaths {
  std::string ModelRootDir;
  std::string GameGobPath;
  std::string ExpansionGobPath;
  std::string LevelGobPath;
  std::vector<std::string> OtherGobPaths;

  bool operator==(const TResourcePaths&) const = default;
};

// How long the tour of the levels stays on each, and the range stored.
inline constexpr std::int32_t kDefaultLevelSeconds = 120;
inline constexpr std::int32_t kFewestLevelSeconds = 5;
inline constexpr std::int32_t kMostLevelSeconds = 3600;

// What the saver shows: one character turning in the dark (the default), a
// flight through one level, or a flight through each level in turn.
enum class TSceneKind { Character, Level, Levels };
// The scene's stored name ("character", "level", "levels"), and the scene a
// stored name names (any ASCII case; nothing for another word).
const char* SceneName(TSceneKind scene);
std::optional<TSceneKind> SceneNamed(std::string_view name);

// How the scene is coloured and lit: flat (the default: every texture at
// full brightness through the built-in palette) or the game's own look (its
// colormap's palette, its light, its modes and face flags).
enum class TLook { Flat, Game };
// The look's stored name ("flat", "game"), and the look a stored name names
// (any ASCII case; nothing for another word).
const char* LookName(TLook look);
std::optional<TLook> LookNamed(std::string_view name);

// The game a character or a level comes from: Jedi Knight itself, or its
// expansion, Mysteries of the Sith.
enum class TGame { JediKnight, Expansion };
// The game's title as the inspector shows it ("Jedi Knight", "Mysteries of
// the Sith").
const char* GameTitle(TGame game);

struct TSettings {
  std::string GameDir = kDefaultGameDir;
  // The expansion's folder, read only while HasExpansion: the player's own
  // (stored, or found by the search at a start). Without one the expansion
  // is not read at all, and the folder stays the default.
  std::string ExpansionDir = kDefaultExpansionDir;
  bool HasExpansion = false;
  // The player cleared the expansion's folder (in the dialog): kept as an
  // empty MOTS_DIR, so that no start searches for one and brings it back.
  bool ExpansionDeclined = false;
  // The character the saver shows and the animation it plays: member paths
  // inside the game's archive, as the archive names them (3do\ky.3do).
  std::string CharacterMember = kDefaultCharacterMember;
  std::string AnimationMember = kDefaultAnimationMember;
  // After the first character, tour the whole cast.
  bool TourCast = false;
  // Each animation at its own frames a second, posed between its frames, and
  // the camera turning continuously, at the display's refresh; off, one
  // frame and one step a 100 ms tick.
  bool Smooth = false;
  // The scene, and the level it flies through when one level is shown: a
  // container path ("...\Episode\JK1.GOB>jkl\01narshadda.jkl") or a loose
  // level's path; empty, the first level the game folder holds.
  TSceneKind Scene = TSceneKind::Character;
  std::string Level;
  // In a level, one character of the cast stands at a player start.
  bool LevelCharacter = false;
  // On the tour of the levels, how long each is flown through.
  std::int32_t LevelSeconds = kDefaultLevelSeconds;
  TLook Look = TLook::Flat;

  // GameDir's archive: GameDir + kGameGobSuffix, joined as plain text.
  std::string GameGobPath() const;
  // ExpansionDir's archive, ExpansionDir + kExpansionGobSuffix joined as
  // plain text, while HasExpansion (and ExpansionDir names a folder); empty
  // otherwise, and then the expansion is never searched.
  std::string ExpansionGobPath() const;
  // ExpansionDir while HasExpansion; empty otherwise.
  std::string ExpansionDirInUse() const;
  // The character and the animation as container paths (archive ">" member).
  std::string ModelPath() const;
  std::string AnimationPath() const;
  // Whether the character and the animation are the ones shown by default,
  // spelled as they are.
  bool ShowsDefaultCharacter() const;
  // The archives to look in, with this model root.
  TResourcePaths ResourcePaths(std::string modelRootDir = {}) const;

  bool operator==(const TSettings&) const = default;
};
