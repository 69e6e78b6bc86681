#include "core/Settings.h"

#include <utility>

#include "core/Ascii.h"

std::string TSettings::GameGobPath() const { return GameDir + kGameGobSuffix; }

std::string TSettings::ExpansionGobPath() const {
  const std::string folder = ExpansionDirInUse();
  return folder.empty() ? std::string() : folder + kExpansionGobSuffix;
}

std::string TSettings::ExpansionDirInUse() const { return HasExpansion ? ExpansionDir : std::string(); }

std::string TSettings::ModelPath() const { return GameGobPath() + ">" + CharacterMember; }

std::string TSettings::AnimationPath() const { return GameGobPath() + ">" + AnimationMember; }

bool TSettings::ShowsDefaultCharacter() const {
  return CharacterMember == kDefaultCharacterMember && AnimationMember == kDefaultAnimationMember;
}

TResourcePaths TSettings::ResourcePaths(std::string modelRootDir) const {
  TResourcePaths paths;
  paths.ModelRootDir = std::move(modelRootDir);
  paths.GameGobPath = GameGobPath();
  paths.ExpansionGobPath = ExpansionGobPath();
  return paths;
}

const char* GameTitle(TGame game) { return game == TGame::Expansion ? "Mysteries of the Sith" : "Jedi Knight"; }

const char* SceneName(TSceneKind scene) {
  switch (scene) {
    case TSceneKind::Level: return "level";
    case TSceneKind::Levels: return "levels";
    case TSceneKind::Character: break;
  }
  return "character";
}

const char* LookName(TLook look) { return look == TLook::Game ? "game" : "flat"; }

std::optional<TLook> LookNamed(std::string_view name) {
  const std::string upper = UpperCaseASCII(name);
  for (const TLook look : {TLook::Flat, TLook::Game}) {
    if (upper == UpperCaseASCII(LookName(look))) return look;
  }
  return std::nullopt;
}

std::optional<TSceneKind> SceneNamed(std::string_view name) {
  const std::string upper = UpperCaseASCII(name);
  for (const TSceneKind scene : {TSceneKind::Character, TSceneKind::Level, TSceneKind::Levels}) {
    if (upper == UpperCaseASCII(SceneName(scene))) return scene;
  }
  return std::nullopt;
}
