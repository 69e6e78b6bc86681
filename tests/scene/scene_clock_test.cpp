#include "scene/SceneClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

// 100 ms steps: the frame after the last is 0, and that step says it came
// round; an animation without a frame past 0 comes round on every step.
TEST(SceneClock, StepsWrapAfterTheLastFrame) {
  const struct {
    std::int32_t lastFrame;
    const char* frames;  // after each of five steps, "*" where it came round
  } cases[] = {
      {2, "1 2 0* 1 2"},
      {0, "0* 0* 0* 0* 0*"},
      {-6, "0* 0* 0* 0* 0*"},
      {std::numeric_limits<std::int32_t>::min(), "0* 0* 0* 0* 0*"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lastFrame);
    TSceneClock clock;
    clock.Restart(c.lastFrame);
    std::string frames;
    for (int step = 0; step < 5; ++step) {
      const bool looped = clock.Step();
      frames += (frames.empty() ? "" : " ") + std::to_string(clock.CurrentFrame()) + (looped ? "*" : "");
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(clock.PitchTicks(), 5);
    EXPECT_EQ(clock.Pitch(), 5);
    EXPECT_EQ(clock.Yaw(), 5);
  }
}

// Smooth motion gathers the tour's 100 ms steps from its ticks, one a tick
// at most, each saying whether the animation came round since the last.
TEST(SceneClock, SmoothTicksGatherTheToursHundredMilliseconds) {
  TKEYFile animation;
  animation.Fps = 10;  // a frame a tour step
  TSceneClock clock;
  clock.SetSmooth(true);
  clock.Restart(1);  // two frames: round every 0.2 s
  std::vector<std::optional<bool>> steps;
  for (int tick = 0; tick < 8; ++tick) steps.push_back(clock.SmoothStep(0.05, &animation));
  const std::vector<std::optional<bool>> expected = {std::nullopt, false, std::nullopt, true,
                                                     std::nullopt, false, std::nullopt, true};
  EXPECT_EQ(steps, expected);
  EXPECT_NEAR(clock.CameraDegrees(), 4, 1e-9);
  EXPECT_EQ(clock.Pitch(), clock.CameraDegrees());

  // A tick of a second stands for a quarter of one, and for one tour step;
  // what it gathered beyond that comes as the next tick's step.
  EXPECT_TRUE(clock.SmoothStep(1, &animation).has_value());
  EXPECT_TRUE(clock.SmoothStep(0, &animation).has_value());
  EXPECT_FALSE(clock.SmoothStep(0, &animation).has_value());
  EXPECT_NEAR(clock.CameraDegrees(), 6.5, 1e-9);
}

}  // namespace
