// A level's things on the recording GL library: in the game's look, a
// thing's corners carry the light its faces' modes give them, with its
// sector's light as the ambient and no lamp, where the thing stands, and its
// materials take its sector's colormap's colours.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "files/ResourceLookup.h"
#include "fixtures/TempDir.h"
#include "level/Level.h"
#include "render/FakeGLLibrary.h"
#include "render/LevelPalettes.h"
#include "render/LevelRenderer.h"
#include "writers/CmpWriter.h"
#include "writers/GobWriter.h"
#include "writers/LevelTextWriter.h"
#include "writers/MatWriter.h"
#include "writers/ModelTextWriter.h"

namespace {

// The colours of the glColor4f calls, in order.
std::vector<std::string> Colours(const std::string& calls) {
  std::vector<std::string> colours;
  for (std::size_t at = calls.find("glColor4f("); at != std::string::npos; at = calls.find("glColor4f(", at + 1)) {
    const std::size_t from = at + 10;
    colours.push_back(calls.substr(from, calls.find(')', from) - from));
  }
  return colours;
}

// Two sectors, the second (its extra light 0.25 over the ambient 0.5)
// naming the second colormap, whose palette makes index 6 blue; a lamp
// stands in it at (0.25, 0.5, 0), turned a quarter left. The lamp's three
// faces: fully lit, not lit with an extra light of 0.9, and diffuse with an
// extra light below the sector's, facing up, where a lamp of the character
// scene's kind would add to it.
TEST(LevelThings, InTheGamesLookAThingIsLitByItsFacesModesInItsSectorsLight) {
  SetOpenGLLibraryNames(FAKE_GL, FAKE_GLU);
  ASSERT_TRUE(LoadOpenGL());
  FakeGLLibrary gl(FAKE_GL);
  ASSERT_TRUE(gl.Loaded());
  CloseAllContainers();
  TempDir dir;
  Model3do lamp;
  lamp.Materials = {"six.mat"};
  lamp.Meshes = {{"body",
                  {"0 0 0", "1 0 0", "0 0 1", "0 1 0"},
                  {},
                  {"0 0x0 3 0 0 0.0 3 0,0 1,0 2,0", "0 0x0 3 1 0 0.9 3 0,0 1,0 2,0", "0 0x0 3 2 0 0.1 3 0,0 1,0 3,0"}}};
  lamp.Nodes = {{"body", 0, -1}};
  Colormap blue;
  blue.Palette.assign(768, '\0');
  blue.Palette[20] = '\xff';
  TResourcePaths paths;
  paths.GameGobPath = dir.Write("Res2.gob", BuildGob({{"3do\\lamp.3do", Build3do(lamp)},
                                                     {"mat\\six.mat", BuildColourMat(6)},
                                                     {"misc\\cmp\\first.cmp", BuildCmp()},
                                                     {"misc\\cmp\\blue.cmp", BuildCmp(blue)}}));
  JklLevel text = BoxRowLevel(2);
  text.Colormaps = {"first.cmp", "blue.cmp"};
  text.Sectors[1].Colormap = 1;
  text.Sectors[1].Extra = {"EXTRA LIGHT 0.25"};
  text.Templates.push_back("lamp none model3d=lamp.3do");
  text.Things.push_back("lamp standing 0.25 0.5 0 0 90 0 1");
  const std::unique_ptr<TLevel> level = ReadLevelFile(dir.Write("lamp.jkl", BuildJkl(text)), paths);

  gl.Clear();
  const TLevelRenderer drawing(*level, paths, TLevelPalettes(*level, paths, TLook::Game), TLook::Game);
  ASSERT_EQ(drawing.Things().Drawn(), 1);
  // The lamp's material, the last texture made, in the blue colormap's colours.
  const std::string image = gl.Image();
  ASSERT_GE(image.size(), 3u);
  EXPECT_EQ(image.substr(0, 3), std::string("\0\0\xff", 3));
  // The surfaces come from arrays; the colours a frame sets are the thing's.
  gl.Clear();
  drawing.Draw(TLevelCamera{});
  const std::string things = gl.Calls();
  const std::string full = "1,1,1,1", extra = "0.899999976,0.899999976,0.899999976,1", room = "0.75,0.75,0.75,1";
  EXPECT_EQ(Colours(things), std::vector<std::string>({full, full, full, extra, extra, extra, room, room, room}));
  // (1, 0, 0) turned a quarter left and stood where the lamp stands.
  EXPECT_NE(things.find("glVertex3f(0.25,1.5,0)"), std::string::npos) << things;
  CloseAllContainers();
}

}  // namespace
