#pragma once
// Where the scene puts things: the folder a model's materials come from and
// the camera's distance. The inspector's render follows the same rules, so
// that its picture is the saver's.

#include <string>

// The folder a model's materials are looked up under (ModelRootDir): empty
// for a model inside an archive, otherwise the model's folder, or the folder
// above it when the model lies in a folder named "3do" (any case), so that
// the materials are found in that root's mat and 3do\mat folders.
std::string ModelRootDirFor(const std::string& modelPath);

// The camera's distance from the model's origin, in tenths of a model unit:
// just outside the model's bounding sphere.
double DistanceTenthsFor(double radius);
