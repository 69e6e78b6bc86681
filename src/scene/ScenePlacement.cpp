#include "scene/ScenePlacement.h"

#include "core/Ascii.h"
#include "files/ResourceLookup.h"
#include "platform/FileSystem.h"

std::string ModelRootDirFor(const std::string& modelPath) {
  if (IsContainerPath(modelPath)) return {};
  std::string root = ExtractDirectory(modelPath);
  if (root.empty()) return root;
  const std::string parent = root.substr(0, root.size() - 1);
  if (UpperCaseASCII(ExtractName(parent)) == "3DO") root = ExtractDirectory(parent);
  return root;
}

TResourcePaths ModelResourcePaths(TResourcePaths archives, const std::string& modelPath) {
  archives.ModelRootDir = ModelRootDirFor(modelPath);
  const std::size_t gt = modelPath.find('>');
  if (gt != std::string::npos && !archives.ExpansionGobPath.empty() &&
      CaseInsensitiveKey(modelPath.substr(0, gt)) == CaseInsensitiveKey(archives.ExpansionGobPath)) {
    archives.LevelGobPath = archives.ExpansionGobPath;
  }
  return archives;
}

TPairPaths StoredPairPaths(const TSettings& settings) {
  const auto holdsPair = [&settings](const std::string& archive) {
    return !archive.empty() && ArchiveHasFile(archive, settings.CharacterMember) &&
           ArchiveHasFile(archive, settings.AnimationMember);
  };
  const std::string game = settings.GameGobPath();
  if (settings.ShowsDefaultCharacter() || holdsPair(game)) return {settings.ModelPath(), settings.AnimationPath()};
  const std::string expansion = settings.ExpansionGobPath();
  if (holdsPair(expansion)) {
    return {expansion + ">" + settings.CharacterMember, expansion + ">" + settings.AnimationMember};
  }
  return {game + kModelMember, game + kAnimationMember, false};
}

double DistanceTenthsFor(double radius) {
  // The constants are single-precision values and the sum is formed in
  // extended precision before it is stored.
  const float ten = 10.0f, three = 3.0f;
  return static_cast<double>(static_cast<long double>(radius) * ten + three);
}

std::vector<TViewRect> ViewsFor(const TWindowBounds& window, const std::vector<TWindowBounds>& monitors) {
  std::vector<TViewRect> views;
  views.reserve(monitors.size());
  for (const TWindowBounds& monitor : monitors) {
    TViewRect view;
    view.Left = monitor.Left;
    view.Bottom = window.Height - (monitor.Top + monitor.Height);
    view.Width = monitor.Width;
    view.Height = monitor.Height;
    views.push_back(view);
  }
  return views;
}
