// A level drawn on the machine's real OpenGL (Mesa under Xvfb, natively and
// under Wine), read back from a window that is never shown: a wall in front
// of the camera, lit, wound either way, translucent or sky; each sector
// through its own colormap in the game's look; the character standing at
// the start.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/Settings.h"
#include "files/ResourceLookup.h"
#include "fixtures/TempDir.h"
#include "level/Level.h"
#include "platform/GLTarget.h"
#include "render/FrameCapture.h"
#include "render/LevelPalettes.h"
#include "render/LevelRenderer.h"
#include "render/Renderer.h"
#include "scene/LevelCharacter.h"
#include "writers/CmpWriter.h"
#include "writers/GobWriter.h"
#include "writers/LevelTextWriter.h"
#include "writers/MatWriter.h"
#include "writers/ModelTextWriter.h"

namespace {

constexpr int kViewWidth = 160, kViewHeight = 120;

// Materials: 0 red, 1 white, 2 a red texture whose left column is index 0.
// Vertices: 0-3 a wall filling the view at y = 1, 4-7 a quarter of its width at
// y = 0.5,
// each corner in turn bottom left, bottom right, top right, top left as the
// camera at the origin looking along +y sees them.
JklLevel Room(const std::vector<std::string>& surfaces, const std::vector<std::string>& sectorLines = {}) {
  JklLevel level;
  level.Materials = {"red.mat 1 1", "white.mat 1 1", "halfclear.mat 1 1"};
  level.Colormaps = {"dflt.cmp"};
  level.Vertices = {"-1 1 -1", "1 1 -1", "1 1 1", "-1 1 1", "-0.25 0.5 -0.25", "0.25 0.5 -0.25", "0.25 0.5 0.25", "-0.25 0.5 0.25"};
  level.TextureVertices = {"0 2", "2 2", "2 0", "0 0"};
  level.Surfaces = surfaces;
  level.Normals.assign(surfaces.size(), "0 -1 0");
  JklSector sector;
  sector.Vertices = {0, 1, 2, 3, 4, 5, 6, 7};
  sector.SurfaceCount = static_cast<int>(surfaces.size());
  sector.Extra = sectorLines;
  level.Sectors = {sector};
  return level;
}

// A wall's surface line: material, surface flags, face flags, geometry and
// light modes, extra light, its corners from `first` (in `order`) and one
// intensity for all.
std::string Wall(int material, const char* surfaceFlags, const char* faceFlags, int geo, int light, double extra,
                 int first, const char* intensity, bool clockwise = false) {
  std::string line = std::to_string(material) + " " + surfaceFlags + " " + faceFlags + " " + std::to_string(geo) + " " +
                     std::to_string(light) + " 1 -1 " + std::to_string(extra) + " 4";
  for (int k = 0; k < 4; ++k) {
    const int corner = clockwise ? 3 - k : k;
    line += " " + std::to_string(first + corner) + "," + std::to_string(corner);
  }
  for (int k = 0; k < 4; ++k) line += std::string(" ") + intensity;
  return line;
}

// A colormap whose palette is black but for index 6 (red.mat's colour).
std::string ColormapWithSix(char red, char green, char blue) {
  Colormap colormap;
  colormap.Palette.assign(768, '\0');
  colormap.Palette[18] = red;
  colormap.Palette[19] = green;
  colormap.Palette[20] = blue;
  return BuildCmp(colormap);
}

class LevelPixelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CloseAllContainers();
    paths_.GameGobPath = dir_.Write("Res2.gob", BuildGob({{"mat\\red.mat", BuildColourMat(6)},
                                                          {"mat\\white.mat", BuildColourMat(16)},
                                                          {"mat\\halfclear.mat", BuildTextureMat(2, 2, std::string("\0\x06\0\x06", 4))},
                                                          {"misc\\cmp\\green.cmp", ColormapWithSix(0, '\xff', 0)},
                                                          {"misc\\cmp\\blue.cmp", ColormapWithSix(0, 0, '\xff')}}));
    window_ = std::make_unique<THiddenWindow>(kViewWidth, kViewHeight);
    renderer_ = std::make_unique<TOGLRenderer>(std::make_unique<TFrameCapture>(CreateGLTarget(window_->Window()), frame_));
    renderer_->BuildViewList();
  }
  void TearDown() override {
    renderer_.reset();
    window_.reset();
    CloseAllContainers();
  }

  // Draws the level from the origin looking along +y.
  void Draw(const JklLevel& text) {
    const std::unique_ptr<TLevel> level = ReadLevelFile(dir_.Write("room.jkl", BuildJkl(text)), paths_);
    const TLevelRenderer drawing(*level, paths_, DefaultPalette);
    renderer_->DrawFrame([&] { drawing.Draw(TLevelCamera{}); });
    ASSERT_EQ(frame_.Width, kViewWidth);
    ASSERT_EQ(frame_.Height, kViewHeight);
  }
  // The red, green and blue of the pixel at (x, y), y from the top.
  std::array<int, 3> At(int x, int y) const {
    const std::uint8_t* pixel = &frame_.Rgb.at((static_cast<std::size_t>(y) * kViewWidth + static_cast<std::size_t>(x)) * 3);
    return {pixel[0], pixel[1], pixel[2]};
  }

  TempDir dir_;
  TResourcePaths paths_;
  TCapturedFrame frame_;
  std::unique_ptr<THiddenWindow> window_;
  std::unique_ptr<TOGLRenderer> renderer_;
};

// Within 3 of each channel: Mesa rounds the light's product its own way.
void ExpectNear(const std::array<int, 3>& got, const std::array<int, 3>& want) {
  for (int c = 0; c < 3; ++c) EXPECT_LE(std::abs(got[static_cast<std::size_t>(c)] - want[static_cast<std::size_t>(c)]), 3) << "channel " << c << " is " << got[static_cast<std::size_t>(c)];
}

TEST_F(LevelPixelTest, AWallIsLitAtItsCornersAndDrawnFromItsFrontWhicheverWayItsCornersRun) {
  const struct {
    const char* label;
    std::string surface;
    std::vector<std::string> sector;
    std::array<int, 3> centre;
  } cases[] = {
      {"full intensity", Wall(0, "0x4", "0x0", 4, 3, 0, 0, "1"), {}, {255, 0, 0}},
      {"half intensity", Wall(0, "0x4", "0x0", 4, 3, 0, 0, "0.5"), {}, {128, 0, 0}},
      {"the surface's extra light added", Wall(0, "0x4", "0x0", 4, 3, 0.5, 0, "0.25"), {}, {191, 0, 0}},
      {"clamped at full light", Wall(0, "0x4", "0x0", 4, 3, 0.75, 0, "0.75"), {}, {255, 0, 0}},
      {"never below the sector's extra light", Wall(0, "0x4", "0x0", 4, 3, 0, 0, "0"), {"EXTRA LIGHT 0.25"}, {64, 0, 0}},
      {"fully lit", Wall(0, "0x4", "0x0", 4, 0, 0, 0, "0"), {}, {255, 0, 0}},
      {"corners running the other way", Wall(1, "0x4", "0x0", 4, 3, 0, 0, "1", true), {}, {255, 255, 255}},
      {"no material: the open side of an adjoin", Wall(-1, "0x4", "0x0", 4, 3, 0, 0, "1"), {}, {0, 0, 0}},
      {"geometry mode 0", Wall(0, "0x4", "0x0", 0, 3, 0, 0, "1"), {}, {0, 0, 0}},
      {"sky", Wall(0, "0x200", "0x0", 4, 0, 0, 0, "0"), {}, {255, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Draw(Room({c.surface}, c.sector));
    ExpectNear(At(kViewWidth / 2, kViewHeight / 2), c.centre);
  }
}

TEST_F(LevelPixelTest, TranslucentSurfacesAreBlendedOverWhatIsBehindWithIndexZeroClear) {
  // A white wall, and before it a translucent one whose texture's left half
  // is index 0 and its right half red.
  Draw(Room({Wall(1, "0x4", "0x0", 4, 0, 0, 0, "1"), Wall(2, "0x4", "0x2", 4, 0, 0, 4, "1")}));
  ExpectNear(At(kViewWidth / 2 + 10, kViewHeight / 2), {255, 128, 128});  // half red over white
  ExpectNear(At(kViewWidth / 2 - 10, kViewHeight / 2), {255, 255, 255});  // index 0: the wall behind
  ExpectNear(At(kViewWidth / 2, 5), {255, 255, 255});                 // the wall around it
}

// A wall of two halves of red.mat (index 6), the left one sector 0's, naming
// colormap 0, the right one sector 1's, naming colormap 1 (or, set in
// memory, one the level does not list: the reader refuses such a level);
// its start is where the camera stands.
// Flat, both through the first colormap; in the game's look each through its
// own, and where that cannot be had, through the first's, and where that
// cannot be read either, the built-in palette's.
TEST_F(LevelPixelTest, EachSectorIsColouredThroughItsOwnColormapInTheGamesLook) {
  const std::array<int, 3> green = {0, 255, 0}, blue = {0, 0, 255}, red = {255, 0, 0};
  const struct {
    const char* label;
    TLook look;
    std::vector<std::string> colormaps;
    std::int32_t rightColormap;
    std::array<int, 3> left, right;
  } cases[] = {
      {"flat: both through the first", TLook::Flat, {"green.cmp", "blue.cmp"}, 1, green, green},
      {"the game's look: each through its own", TLook::Game, {"green.cmp", "blue.cmp"}, 1, green, blue},
      {"one that cannot be read: the first's", TLook::Game, {"green.cmp", "gone.cmp"}, 1, green, green},
      {"one the level does not list: the first's", TLook::Game, {"green.cmp", "blue.cmp"}, 2, green, green},
      {"the first cannot be read: the built-in palette", TLook::Game, {"gone.cmp", "blue.cmp"}, 1, red, blue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::unique_ptr<TLevel> level =
        ReadLevelFile(dir_.Write("halves.jkl", BuildJkl(TwoSectorWallLevel("red.mat", c.colormaps))), paths_);
    level->Sectors[1].Colormap = c.rightColormap;
    const TLevelRenderer drawing(*level, paths_, TLevelPalettes(*level, paths_, c.look), c.look);
    renderer_->DrawFrame([&] { drawing.Draw(TLevelCamera{}); });
    ExpectNear(At(kViewWidth / 4, kViewHeight / 2), c.left);
    ExpectNear(At(3 * kViewWidth / 4, kViewHeight / 2), c.right);
  }
}

// A character standing at the level's player start before the camera, in
// its sector's light (ambient and extra light), and not drawn while the eye
// is within its reach.
TEST_F(LevelPixelTest, TheCharacterAtTheStartIsLitByItsSectorAndLeftOutAroundTheEye) {
  Model3do square;
  square.Materials = {"white.mat"};
  // One square each way round: whichever the renderer takes as the front.
  square.Meshes = {{"body",
                    {"-0.05 0 -0.05", "0.05 0 -0.05", "0.05 0 0.05", "-0.05 0 0.05"},
                    {"0 0", "1 0", "1 1", "0 1"},
                    {"0 0x0000 4 3 3 0.0 4 0,0 1,1 2,2 3,3", "0 0x0000 4 3 3 0.0 4 3,3 2,2 1,1 0,0"}}};
  square.Nodes = {{"body", 0, -1}};
  Animation still;
  still.Frames = 1;
  still.Tracks = {{"body", {{0}}}};
  const std::string model = dir_.Write("square.3do", Build3do(square));
  const std::string animation = dir_.Write("still.key", BuildKey(still));
  const struct {
    const char* label;
    std::vector<std::string> sector;
    TLevelVector eye;
    std::array<int, 3> centre;
  } cases[] = {
      {"the sector's ambient light", {}, {}, {128, 128, 128}},
      {"and its extra light", {"EXTRA LIGHT 0.25"}, {}, {191, 191, 191}},
      {"the eye inside it", {}, {0, 0.5, 0}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    JklLevel text = Room({}, c.sector);
    text.Templates = {"walkplayer none type=player"};
    text.Things = {"walkplayer start 0 0.5 0 0 0 0 0"};
    const std::unique_ptr<TLevel> level = ReadLevelFile(dir_.Write("room.jkl", BuildJkl(text)), paths_);
    const TLevelRenderer drawing(*level, paths_, DefaultPalette);
    const TLevelCharacter character(*level, FirstPlayerStart(*level), model, animation, paths_, DefaultPalette);
    renderer_->DrawFrame([&] { drawing.Draw(TLevelCamera{}, [&] { character.Draw(c.eye); }); });
    ExpectNear(At(kViewWidth / 2, kViewHeight / 2), c.centre);
    ExpectNear(At(2, 2), {0, 0, 0});  // nothing else in the room
  }
}

}  // namespace
