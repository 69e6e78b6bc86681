#include "core/Settings.h"

#include <utility>

std::string TSettings::GameGobPath() const { return GameDir + kGameGobSuffix; }

std::string TSettings::ExpansionGobPath() const { return {}; }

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
