/*
 * Checks how well an animation's track names match a model's node names, from the raw counts
 * through the two ratios to the verdict and the score. A table of cases drives the one-shot
 * FitAnimation, whose results then serve as the reference for models prepared once and fitted
 * repeatedly. Those prepared models work on numbers in place of names, so models and tracks must
 * draw them from one shared table.
 */
#include "scene/AnimationFit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Nine names, of which the first is a placeholder and isn't counted: hence the 8 nodes expected
// throughout, and 4 as the half that decides a fit.
const Names kFigure = {"$$$DUMMY", "K_HIP", "K_TORSO", "K_HEAD", "K_LARM", "K_RARM", "K_LLEG", "K_RLEG", "WEAPON"};

struct FitCase {
  const char* what;
  Names model;
  Names tracks;
  // A track and a node are used up together when they match, so found exceeds neither count.
  std::int32_t tracksCounted, nodesCounted, found;
  // True when found is at least half of both counts: 4 of 8 tracks and 4 of 8 nodes fit, while 4
  // of 9 tracks fail even with the same nodes.
  bool fits;
};

TEST(AnimationFit, CountsTracksAndNodesAsPlaybackMatchesThem) {
  const FitCase cases[] = {
      {"made for the model", kFigure, kFigure, 8, 8, 8, true},
      {"names in another case", kFigure, {"$$$dummy", "k_hip", "K_Torso", "k_head", "K_LARM", "k_rarm", "K_lleg",
                                          "k_rleg", "weapon"},
       8, 8, 8, true},
      {"the legs and hip left alone", kFigure, {"K_TORSO", "K_HEAD", "K_LARM", "K_RARM", "WEAPON"}, 5, 8, 5, true},
      {"exactly half the model", kFigure, {"K_HIP", "K_TORSO", "K_HEAD", "K_LARM"}, 4, 8, 4, true},
      {"just under half the model", kFigure, {"K_HIP", "K_TORSO", "K_HEAD"}, 3, 8, 3, false},
      {"half its tracks elsewhere", kFigure, {"K_HIP", "K_TORSO", "K_HEAD", "K_LARM", "X1", "X2", "X3", "X4"}, 8, 8,
       4, true},
      {"most of its tracks elsewhere", kFigure,
       {"K_HIP", "K_TORSO", "K_HEAD", "K_LARM", "X1", "X2", "X3", "X4", "X5"}, 9, 8, 4, false},
      {"another character sharing a weapon mount and a dummy", kFigure,
       {"$$$DUMMY", "HEAD", "HIPS", "TORSO", "LARM", "RARM", "WEAPON"}, 6, 8, 1, false},
      {"nothing in common", kFigure, {"B_TORSO", "B_WING1", "B_TAIL"}, 3, 8, 0, false},
      {"placeholders only", kFigure, {"$$$DUMMY", "$$DUMMY", "$$dummy"}, 0, 8, 0, false},
      // A small model that shares a few names with a figure's animation: all
      // its nodes move, but the animation is mostly about something else.
      {"an arm model under a body animation", {"$$$DUMMY", "K_RARM", "WEAPON"}, kFigure, 8, 2, 2, false},
      // Two nodes of one name take two tracks of that name; a third track
      // finds none left.
      {"duplicate node names", {"ARM", "arm", "LEG"}, {"ARM", "ARM", "ARM", "LEG"}, 4, 3, 3, true},
      {"one track for duplicate nodes", {"ARM", "ARM", "LEG", "HEAD"}, {"ARM", "LEG"}, 2, 4, 2, true},
      {"duplicate tracks for one node", {"ARM", "LEG"}, {"ARM", "ARM", "ARM"}, 3, 2, 1, false},
      {"duplicate placeholders in both", {"$$$DUMMY", "$$$DUMMY", "A", "B"}, {"$$$DUMMY", "$$$DUMMY", "A", "B"}, 2,
       2, 2, true},
      {"a model without hierarchy", {}, kFigure, 8, 0, 0, false},
      {"a model of placeholders only", {"$$$DUMMY"}, kFigure, 8, 0, 0, false},
      {"an animation without tracks", kFigure, {}, 0, 8, 0, false},
      {"names cut short on both sides", {"", "A"}, {"", "A"}, 1, 1, 1, true},
  };
  for (const FitCase& c : cases) {
    // Every row shares the expectations below, so a failure needs the row's name to be traced.
    SCOPED_TRACE(c.what);
    const TAnimationFit fit = FitAnimation(c.model, c.tracks);
    EXPECT_EQ(fit.Tracks, c.tracksCounted);
    EXPECT_EQ(fit.Nodes, c.nodesCounted);
    EXPECT_EQ(fit.TracksFound, c.found);
    EXPECT_EQ(fit.Fits(), c.fits);
    // A count of zero must give a ratio of 0.0, not a division by zero. The cast keeps 4 of 9 from
    // becoming 0 in integer division.
    EXPECT_DOUBLE_EQ(fit.TrackRatio(), c.tracksCounted ? static_cast<double>(c.found) / c.tracksCounted : 0.0);
    EXPECT_DOUBLE_EQ(fit.NodeRatio(), c.nodesCounted ? static_cast<double>(c.found) / c.nodesCounted : 0.0);
  }
}

TEST(AnimationFit, PlaceholderNames) {
  // Two leading dollar signs are enough, whatever follows them.
  for (const char* name : {"$$$DUMMY", "$$DUMMY", "$$dummy", "$$", ""}) {
    EXPECT_TRUE(IsPlaceholderNodeName(name)) << name;
  }
  // One leading dollar sign is too few, and a pair further inside the name doesn't count.
  for (const char* name : {"$DUMMY", "DUMMY", "K_$$HEAD", "NULL30", "WEAPON"}) {
    EXPECT_FALSE(IsPlaceholderNodeName(name)) << name;
  }
}

// One model fitted to animation after animation keeps no trace of the one
// before, and numbers shared across models stand for the same names.
TEST(AnimationFit, APreparedModelFitsManyAnimations) {
  TNodeNameNumbers numbers;
  TFitModel figure(numbers.Numbers(kFigure));
  TFitModel arms(numbers.Numbers({"k_larm", "K_RARM", "ARM", "ARM"}));
  EXPECT_EQ(figure.Nodes(), 8);
  EXPECT_EQ(arms.Nodes(), 4);
  // NEW_NAME first gets its number after both models were built, so a model must cope with a
  // number it has never seen.
  const std::vector<Names> animations = {kFigure, {"ARM", "ARM", "K_LARM"}, kFigure, {}, {"k_rarm", "NEW_NAME"}};
  for (int round = 0; round < 2; ++round) {
    for (const Names& tracks : animations) {
      const std::vector<std::int32_t> trackNumbers = numbers.Numbers(tracks);
      // The pairs hold pointers so that the same two models go through every fit; copies would
      // hide anything left over from an earlier one.
      for (auto [model, names] : {std::pair{&figure, kFigure}, {&arms, Names{"k_larm", "K_RARM", "ARM", "ARM"}}}) {
        const TAnimationFit once = model->Fit(trackNumbers);
        const TAnimationFit alone = FitAnimation(names, tracks);
        EXPECT_EQ(once.TracksFound, alone.TracksFound);
        EXPECT_EQ(once.Tracks, alone.Tracks);
        EXPECT_EQ(once.Nodes, alone.Nodes);
      }
    }
  }
  // Both ARM nodes must be free again after ten earlier fits: two ARM tracks and K_LARM, matching
  // k_larm, make 3.
  EXPECT_EQ(arms.Fit(numbers.Numbers({"ARM", "ARM", "K_LARM"})).TracksFound, 3);
}

TEST(AnimationFit, ScoreOrdersTheBetterFitFirst) {
  const TAnimationFit whole = FitAnimation(kFigure, kFigure);
  const TAnimationFit upper = FitAnimation(kFigure, {"K_TORSO", "K_HEAD", "K_LARM", "K_RARM", "WEAPON"});
  // TAIL matches nothing, so tracks found drop from 5 of 5 to 5 of 6 while nodes stay at 5 of 8:
  // the track ratio alone must lower the score.
  const TAnimationFit stray = FitAnimation(kFigure, {"K_TORSO", "K_HEAD", "K_LARM", "K_RARM", "WEAPON", "TAIL"});
  EXPECT_DOUBLE_EQ(whole.Score(), 1.0);
  EXPECT_GT(whole.Score(), upper.Score());
  EXPECT_GT(upper.Score(), stray.Score());
  // With nothing on either side the score is still a plain zero; a NaN would fail this comparison.
  EXPECT_EQ(FitAnimation({}, {}).Score(), 0.0);
}

}  // namespace
