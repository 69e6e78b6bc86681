#include "scene/SceneDriver.h"
#include "scene/ScenePlacement.h"

#include <gtest/gtest.h>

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

}  // namespace
