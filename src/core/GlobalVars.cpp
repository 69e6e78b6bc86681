#include "core/GlobalVars.h"

std::string GameDir;
std::string ExpansionDir;
std::string GameGobPath;
std::string ExpansionGobPath;
std::string ModelPath;
std::string AnimationPath;
std::string ModelRootDir;
std::string CharacterMember;
std::string AnimationMember;
bool TourCast = false;
bool Smooth = false;
std::int32_t SaverMode = 0;
TWindowHandle ParentWindow = 0;

// Number conversions never depend on the locale (the readers convert with
// from_chars and their own digit loops), so start-up has no decimal separator
// to set.

void GlobalVarsStartup() {
  GameDir = kDefaultGameDir;
  ExpansionDir = kDefaultExpansionDir;
  GameGobPath = GameDir + kGameGobSuffix;
  ExpansionGobPath = ExpansionDir + kExpansionGobSuffix;
  CharacterMember = kDefaultCharacterMember;
  AnimationMember = kDefaultAnimationMember;
  ModelPath = GameGobPath + ">" + CharacterMember;
  AnimationPath = GameGobPath + ">" + AnimationMember;
  ModelRootDir.clear();
  TourCast = false;
  Smooth = false;
}

void GlobalVarsShutdown() {
  for (std::string* s : {&GameDir, &ExpansionDir, &GameGobPath, &ExpansionGobPath, &ModelPath, &AnimationPath,
                         &ModelRootDir, &CharacterMember, &AnimationMember}) {
    s->clear();
  }
  TourCast = false;
  Smooth = false;
}

void RebuildGamePaths() {
  GameGobPath = GameDir + kGameGobSuffix;
  ExpansionGobPath.clear();
  ModelPath = GameGobPath + ">" + CharacterMember;
  AnimationPath = GameGobPath + ">" + AnimationMember;
}

bool ShowsDefaultCharacter() {
  return CharacterMember == kDefaultCharacterMember && AnimationMember == kDefaultAnimationMember;
}

TSettings SettingsFromGlobals() {
  TSettings settings;
  settings.GameDir = GameDir;
  settings.ExpansionDir = ExpansionDir;
  settings.CharacterMember = CharacterMember;
  settings.AnimationMember = AnimationMember;
  settings.TourCast = TourCast;
  settings.Smooth = Smooth;
  return settings;
}
