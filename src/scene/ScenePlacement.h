#pragma once
// Where the scene puts things: the folder a model's materials come from,
// the camera's distance, and a view for each monitor. The inspector's render
// follows the same rules, so that its picture is the saver's.

#include <string>
#include <vector>

#include "core/Settings.h"
#include "platform/SaverWindow.h"
#include "render/Renderer.h"

// The folder a model's materials are looked up under (ModelRootDir): empty
// for a model inside an archive, otherwise the model's folder, or the folder
// above it when the model lies in a folder named "3do" (any case), so that
// the materials are found in that root's mat and 3do\mat folders.
std::string ModelRootDirFor(const std::string& modelPath);

// Where a model's resources are looked up: `archives` with the model's root
// (ModelRootDirFor), and, for a model of the expansion's archive (a
// container path into archives.ExpansionGobPath, in any case), that
// archive searched first, as a level's own archive is (LevelGobPath): the
// expansion's characters wear its materials before the game's of the same
// names, and the game's where it has none of its own.
TResourcePaths ModelResourcePaths(TResourcePaths archives, const std::string& modelPath);

// The settings' pair (CharacterMember, AnimationMember) as container paths:
// in the game's archive, or, where only the expansion's archive (when one
// is known) holds both, in the expansion's, whose characters are stored by
// their member names as the game's are. Where neither holds both (a mod
// taken out, another game folder chosen since), the default pair in the
// game's archive, and Found false: for the character scene the stored pair
// is the user's old choice, not an error, and is kept for the day it is
// back.
struct TPairPaths {
  std::string Model, Animation;
  bool Found = true;
};
TPairPaths StoredPairPaths(const TSettings& settings);

// The camera's distance from the model's origin, in tenths of a model unit:
// just outside the model's bounding sphere.
double DistanceTenthsFor(double radius);

// The monitors' parts of a window (from its top left corner, as the window
// gives them) as views for the renderer (from its lower left corner).
std::vector<TViewRect> ViewsFor(const TWindowBounds& window, const std::vector<TWindowBounds>& monitors);
