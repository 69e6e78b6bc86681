// The tour's order, on cast indexes written out here: which character comes
// next and with which animation, what a failure takes out of the tour.
#include "scene/CastTour.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// A character "NAME.3do" with the animations "NAME_a.key", "NAME_b.key"...
TCastModel Character(const std::string& name, int animations) {
  TCastModel character;
  character.Path = "G>3do\\" + name + ".3do";
  for (int i = 0; i < animations; ++i) {
    character.Animations.push_back({"G>3do\\key\\" + name + "_" + std::string(1, char('a' + i)) + ".key", {}, 10, 15});
  }
  return character;
}

TCastIndex Index(const std::vector<TCastModel>& characters) {
  TCastIndex index;
  index.Characters = characters;
  return index;
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('\\');
  return path.substr(slash + 1, path.rfind('.') - slash - 1);
}

// Round after round of a cast of five, drawn by chance. The stops, the
// stored character first, fall into rounds of five, each of which shows the
// whole cast once; no character follows itself; and every character comes on
// with one of its own animations.
TEST(CastTour, NoCharacterComesBackBeforeTheCastIsExhausted) {
  const TCastIndex index = Index({Character("ky", 1), Character("probe", 2), Character("guard", 3),
                                  Character("droid", 1), Character("pilot", 2)});
  const std::set<std::string> cast = {"ky", "probe", "guard", "droid", "pilot"};
  for (const unsigned seed : {1u, 2u, 3u, 77u, 4096u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    TCastTour tour([&](std::size_t count) { return std::size_t(random() % count); });
    std::vector<std::string> shown = {"ky"};  // the stored character, first on the screen
    std::string model = "G>3do\\ky.3do";
    std::string animation = "G>3do\\key\\ky_a.key";
    while (shown.size() < 5 * 12) {
      const auto next = tour.Next(index, model, animation);
      ASSERT_TRUE(next);
      EXPECT_NE(next->ModelPath, model) << "a character followed itself";
      const std::string name = NameOf(next->ModelPath);
      EXPECT_EQ(NameOf(next->AnimationPath).substr(0, name.size() + 1), name + "_");
      shown.push_back(name);
      model = next->ModelPath;
      animation = next->AnimationPath;
    }
    for (std::size_t round = 0; round < shown.size(); round += 5) {
      const std::set<std::string> seen(shown.begin() + std::ptrdiff_t(round), shown.begin() + std::ptrdiff_t(round) + 5);
      EXPECT_EQ(seen, cast) << "round " << round / 5;
    }
  }
}

// With a chooser that always takes the last it is offered, the order shows
// what is offered: characters in the index's order, not yet shown this
// round, and all of a character's animations.
TEST(CastTour, TheChooserPicksAmongWhatIsLeft) {
  const TCastIndex index = Index({Character("a", 1), Character("b", 3), Character("c", 2)});
  std::vector<std::size_t> offered;
  TCastTour tour([&](std::size_t count) {
    offered.push_back(count);
    return count - 1;
  });
  std::vector<std::string> order;
  std::string model = "G>3do\\a.3do", animation = "G>3do\\key\\a_a.key";
  for (int i = 0; i < 5; ++i) {
    const auto next = tour.Next(index, model, animation);
    ASSERT_TRUE(next);
    model = next->ModelPath;
    animation = next->AnimationPath;
    order.push_back(NameOf(animation));
  }
  // b and c are left after a: c (the last), then b. A new round, b on the
  // screen: a or c, so c; then a or b, so b; then a.
  EXPECT_EQ(order, (std::vector<std::string>{"c_b", "b_c", "c_b", "b_c", "a_a"}));
  // Characters offered, then animations, at each stop.
  EXPECT_EQ(offered, (std::vector<std::size_t>{2, 2, 1, 3, 2, 2, 2, 3, 1, 1}));
}

TEST(CastTour, WhatFailedIsOfferedAgainOnlyOnceTheDataChanged) {
  const TCastIndex index = Index({Character("ky", 1), Character("broken", 2), Character("half", 2),
                                  Character("dead", 1), Character("fine", 1)});
  TCastTour tour([](std::size_t) { return std::size_t(0); });
  tour.ModelFailed("G>3do\\broken.3do");
  tour.AnimationFailed("G>3do\\key\\half_a.key");   // half keeps its second
  tour.AnimationFailed("G>3do\\key\\dead_a.key");   // dead has none left
  std::string model = "G>3do\\ky.3do", animation = "G>3do\\key\\ky_a.key";
  std::vector<std::string> order;
  for (int i = 0; i < 6; ++i) {
    const auto next = tour.Next(index, model, animation);
    ASSERT_TRUE(next);
    model = next->ModelPath;
    animation = next->AnimationPath;
    order.push_back(NameOf(animation));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"half_b", "fine_a", "ky_a", "half_b", "fine_a", "ky_a"}));

  // The game's data changed on disk: everything is offered again, the
  // failed animations first of their characters.
  tour.ForgetFailures();
  order.clear();
  for (int i = 0; i < 5; ++i) {
    const auto next = tour.Next(index, model, animation);
    ASSERT_TRUE(next);
    model = next->ModelPath;
    animation = next->AnimationPath;
    order.push_back(NameOf(animation));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"broken_a", "half_a", "dead_a", "fine_a", "ky_a"}));
}

TEST(CastTour, ALoneCharacterPlaysItsOtherAnimations) {
  struct Case {
    const char* label;
    std::vector<TCastModel> characters;
    std::string current;
    bool failCurrentModel;
    const char* expected;  // the next animation's name, or null for none
  } const cases[] = {
      {"another animation of the one on the screen", {Character("ky", 2)}, "G>3do\\ky.3do", false, "ky_b"},
      {"the only animation it has: nothing", {Character("ky", 1)}, "G>3do\\ky.3do", false, nullptr},
      {"a model that failed: nothing", {Character("ky", 2)}, "G>3do\\ky.3do", true, nullptr},
      {"an empty cast: nothing", {}, "G>3do\\ky.3do", false, nullptr},
      // The stored character need not be in the index: the cast's comes on.
      {"the one on the screen is not in the cast", {Character("probe", 1)}, "G>3do\\gone.3do", false, "probe_a"},
      // Paths compare as the archive compares names.
      {"the same character spelled otherwise", {Character("ky", 2)}, "G>3DO\\KY.3DO", false, "ky_b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TCastTour tour([](std::size_t) { return std::size_t(0); });
    if (c.failCurrentModel) tour.ModelFailed(c.current);
    const auto next = tour.Next(Index(c.characters), c.current, "G>3do\\key\\KY_A.KEY");
    ASSERT_EQ(next.has_value(), c.expected != nullptr);
    if (next) {
      EXPECT_EQ(NameOf(next->AnimationPath), c.expected);
    }
  }
}

TEST(CastTour, WithoutAChooserChanceStillKeepsTheRules) {
  const TCastIndex index = Index({Character("a", 2), Character("b", 2), Character("c", 2)});
  TCastTour tour;
  std::string model = "G>3do\\a.3do", animation = "G>3do\\key\\a_a.key";
  std::set<std::string> firstRound;
  for (int i = 0; i < 2; ++i) {
    const auto next = tour.Next(index, model, animation);
    ASSERT_TRUE(next);
    firstRound.insert(next->ModelPath);
    model = next->ModelPath;
    animation = next->AnimationPath;
  }
  EXPECT_EQ(firstRound, (std::set<std::string>{"G>3do\\b.3do", "G>3do\\c.3do"}));
}

}  // namespace
