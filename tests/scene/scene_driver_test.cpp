#include "scene/SceneDriver.h"
#include "scene/ScenePlacement.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(Scene, ModelRootDirFollowsWhereTheModelLies) {
  struct Case {
    const char* path;
    const char* root;
  } const cases[] = {
      {"C:\\Models\\3do\\ky.3do", "C:\\Models\\"},
      {"C:\\Models\\3DO\\ky.3do", "C:\\Models\\"},
      {"C:\\Models\\3Do\\ky.3do", "C:\\Models\\"},
      {"C:\\Models\\ky.3do", "C:\\Models\\"},
      {"C:\\Models\\my3do\\ky.3do", "C:\\Models\\my3do\\"},
      {"C:ky.3do", "C:"},
      {"3do\\ky.3do", ""},  // the folder above "3do" is the current one
      {"ky.3do", ""},
      {"", ""},
      {"C:\\Games\\Resource\\Res2.gob>3do\\ky.3do", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ModelRootDirFor(c.path), c.root);
  }
}

TEST(Scene, CameraDistanceIsJustOutsideTheModel) {
  EXPECT_NEAR(DistanceTenthsFor(2.2), 25.0, 1e-12);
  EXPECT_NEAR(DistanceTenthsFor(2.2) * 0.1, 2.5, 1e-12);
  EXPECT_EQ(DistanceTenthsFor(0), 3.0);  // a model without vertices: 0.3 units
  EXPECT_EQ(DistanceTenthsFor(0.5), 8.0);
}

// The monitors' parts of the window, counted from its top, become views
// counted from its bottom, as OpenGL counts them.
TEST(Scene, EachMonitorGetsAViewFromTheWindowsBottom) {
  const TWindowBounds window{0, 0, 3200, 1080};
  const std::vector<TViewRect> views =
      ViewsFor(window, {{0, 0, 1280, 1024}, {1280, 0, 1920, 1080}, {100, 1000, 50, 80}});
  ASSERT_EQ(views.size(), 3u);
  const std::int32_t expected[][4] = {{0, 56, 1280, 1024}, {1280, 0, 1920, 1080}, {100, 0, 50, 80}};
  for (std::size_t i = 0; i < views.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(views[i].Left, expected[i][0]);
    EXPECT_EQ(views[i].Bottom, expected[i][1]);
    EXPECT_EQ(views[i].Width, expected[i][2]);
    EXPECT_EQ(views[i].Height, expected[i][3]);
  }
  EXPECT_TRUE(ViewsFor(window, {}).empty());
}

}  // namespace
