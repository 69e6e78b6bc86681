// A KEY animation as the cast reads it: its header and track names alone
// (TKEYHeader), then fitted to models by those names (AnimationFit), with
// one numbering of the names for every fit, as the cast keeps it. The fits
// must be what playback would do with the names: each track takes the first
// node of its name (ASCII case ignored) that no earlier track took, and
// placeholders count for nothing. That is checked against a plain count, and
// against two models made of the animation's own names (as read, and in
// reverse order), on which every track that counts lands.
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "anim/KeyHeader.h"
#include "core/Ascii.h"
#include "core/Errors.h"
#include "scene/AnimationFit.h"

namespace {

using TNames = std::vector<std::string>;

// A figure's nodes, with a placeholder, an empty name and one name twice.
const TNames kFigure = {"$$$DUMMY", "K_PELVIS", "k_torso", "K_HEAD", "K_HEAD", "", "ky_head", "WEAPON"};

// The fit counted the plain way: how many of each name the model has, taken
// one by one by the tracks.
TAnimationFit CountedFit(const TNames& model, const TNames& tracks) {
  TAnimationFit fit;
  std::map<std::string, std::int32_t> left;
  for (const std::string& name : model) {
    if (IsPlaceholderNodeName(name)) continue;
    ++fit.Nodes;
    ++left[UpperCaseASCII(name)];
  }
  for (const std::string& name : tracks) {
    if (IsPlaceholderNodeName(name)) continue;
    ++fit.Tracks;
    std::int32_t& n = left[UpperCaseASCII(name)];
    if (n > 0) {
      --n;
      ++fit.TracksFound;
    }
  }
  return fit;
}

bool Same(const TAnimationFit& a, const TAnimationFit& b) {
  return a.Tracks == b.Tracks && a.Nodes == b.Nodes && a.TracksFound == b.TracksFound;
}

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = WriteInputFile(data, size, ".key");
  TKEYHeader header;
  try {
    header = TKEYHeader::Read(path, TResourcePaths{});
  } catch (const Exception&) {
    return 0;
  }
  const TNames& tracks = header.TrackNames;
  const TNames reversed(tracks.rbegin(), tracks.rend());

  // One numbering for all, as the cast numbers every model's and
  // animation's names once; the animation is numbered before the models,
  // as the cast reads the animations first.
  TNodeNameNumbers numbers;
  const std::vector<std::int32_t> trackNumbers = numbers.Numbers(tracks);
  for (const TNames* model : {&kFigure, &tracks, &reversed}) {
    TFitModel fitModel(numbers.Numbers(*model));
    const TAnimationFit fit = fitModel.Fit(trackNumbers);
    Check(Same(fit, CountedFit(*model, tracks)));
    Check(Same(fit, FitAnimation(*model, tracks)));
    Check(Same(fitModel.Fit(trackNumbers), fit));  // a model fits again as it did
    Check(fit.TracksFound <= fit.Tracks && fit.TracksFound <= fit.Nodes);
    Check(fit.TrackRatio() >= 0 && fit.TrackRatio() <= 1 && fit.NodeRatio() >= 0 && fit.NodeRatio() <= 1);
    Check(fit.Fits() == (fit.TracksFound > 0 && 2 * fit.TracksFound >= fit.Tracks && 2 * fit.TracksFound >= fit.Nodes));
    if (model != &kFigure) Check(fit.TracksFound == fit.Tracks && fit.Fits() == (fit.Tracks > 0));
  }
  return 0;
}
