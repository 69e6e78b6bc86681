#include "scene/SceneDriver.h"
#include "scene/ScenePlacement.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/ResourceLookup.h"
#include "fixtures/TempDir.h"
#include "writers/GobWriter.h"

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

// A character of the expansion's archive wears the expansion's materials
// before the game's of the same name, and the game's where the expansion
// has none; every other model is looked up as before, the expansion's
// archive last.
TEST(Scene, AnExpansionCharacterWearsTheExpansionsMaterialsFirst) {
  TempDir dir;
  TSettings settings;
  settings.GameDir = dir.Path("jk");
  settings.ExpansionDir = dir.Path("mots");
  settings.HasExpansion = true;
  dir.Write("jk\\Resource\\Res2.gob", BuildGob({{"mat\\skin.mat", "game skin"}, {"mat\\belt.mat", "game belt"}}));
  dir.Write("mots\\Resource\\JKMRES.GOO", BuildGob({{"3do\\mat\\skin.mat", "expansion skin"}}));
  const std::string expansionGob = settings.ExpansionGobPath();
  struct Case {
    const char* label;
    std::string model;
    bool expansionKnown;
    std::string root, ownArchive;
    const char* skin;
  } const cases[] = {
      {"the game's character", settings.GameGobPath() + ">3do\\ky.3do", true, "", "", "game skin"},
      {"the expansion's", expansionGob + ">3do\\mj.3do", true, "", expansionGob, "expansion skin"},
      {"the expansion's, its archive spelled in another case",
       dir.Path("mots") + "\\RESOURCE\\jkmres.goo>3do\\mj.3do", true, "", expansionGob, "expansion skin"},
      {"a loose model", dir.Path("mod") + "\\3do\\mj.3do", true, dir.Path("mod") + "\\", "", "game skin"},
      {"the expansion's archive while no expansion is known", expansionGob + ">3do\\mj.3do", false, "", "",
       "game skin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    settings.HasExpansion = c.expansionKnown;
    const TResourcePaths paths = ModelResourcePaths(settings.ResourcePaths(), c.model);
    EXPECT_EQ(paths.ModelRootDir, c.root);
    EXPECT_EQ(paths.LevelGobPath, c.ownArchive);
    EXPECT_EQ(paths.GameGobPath, settings.GameGobPath());
    const std::pair<const char*, const char*> materials[] = {{"skin.mat", c.skin}, {"belt.mat", "game belt"}};
    for (const auto& [name, contents] : materials) {
      TFilePtr file = LocateResource(paths, name);
      std::string bytes(static_cast<std::size_t>(file->GetSize()), '\0');
      file->Read(bytes.data(), file->GetSize());
      EXPECT_EQ(bytes, contents) << name;
    }
  }
  CloseAllContainers();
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
