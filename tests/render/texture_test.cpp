#include <gtest/gtest.h>

#include <string>

#include "core/Settings.h"
#include "files/ResourceLookup.h"
#include "fixtures/TempDir.h"
#include "render/FakeGLLibrary.h"
#include "render/Renderer.h"
#include "writers/GobWriter.h"
#include "writers/MatWriter.h"

namespace {

// The textures are made against the recording GL library of the tests.
class TextureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetOpenGLLibraryNames(FAKE_GL, FAKE_GLU);
    ASSERT_TRUE(LoadOpenGL());
    ASSERT_TRUE(gl_.Loaded());
    gl_.Clear();

    CloseAllContainers();
    paths_.ModelRootDir = dir_.MakeFolder("root") + "/";
    paths_.GameGobPath = dir_.Write("Res2.gob", BuildGob({{"mat\\white.mat", BuildColourMat(16)},
                                                   {"mat\\red.mat", BuildColourMat(6)},
                                                   {"mat\\tall.mat", BuildTextureMat(32, 64, Pixels(32 * 64))},
                                                   {"mat\\bad.mat", "NOT A MAT"},
                                                   {"mat\\huge.mat", BuildTextureMat(65535, 65535, "")},
                                                   // 100 bytes, within the size cap: 64 MB of texture for nothing
                                                   {"mat\\claims.mat", BuildTextureMat(4096, 4096, "", 0)},
                                                   {"mat\\short.mat", BuildTextureMat(32, 64, Pixels(32 * 64 - 1))},
                                                   {"mat\\opaque.mat", Colours(0)},
                                                   {"mat\\keyed.mat", Colours(1)}}));
  }
  void TearDown() override {
    CloseAllContainers();
  }

  // Red and blue, the blue with the top bit clear (clear in ARGB1555), under
  // a header of RGB565 masks: on a transparent cel, ARGB1555.
  static std::string Colours(std::uint32_t transparent) {
    MatTexture texture;
    texture.Format = Rgb565MatFormat();
    texture.Cels = {{2, 1, transparent, {MatPixel16(transparent != 0 ? 0xFC00 : 0xF800) + MatPixel16(0x001F)}}};
    return BuildMat(texture);
  }
  static std::string Pixels(std::size_t n) {
    std::string p(n, '\0');
    for (std::size_t i = 0; i < n; ++i) p[i] = static_cast<char>(i % 256);
    return p;
  }
  std::string Calls() const { return gl_.Calls(); }
  std::string Image() const { return gl_.Image(); }

  TempDir dir_;
  TResourcePaths paths_;
  FakeGLLibrary gl_{FAKE_GL};
};

TEST_F(TextureTest, PaletteEntries) {
  const auto rgb = [](std::size_t i) {
    return std::to_string(DefaultPalette[i * 3]) + "," + std::to_string(DefaultPalette[i * 3 + 1]) + "," +
           std::to_string(DefaultPalette[i * 3 + 2]);
  };
  EXPECT_EQ(rgb(0), "0,0,0");  // black, and opaque like every other
  EXPECT_EQ(rgb(6), "255,0,0");
  EXPECT_EQ(rgb(16), "255,255,255");
  EXPECT_EQ(rgb(31), "0,0,255");
  EXPECT_EQ(rgb(104), "255,255,0");
  EXPECT_EQ(rgb(191), "55,0,91");
  EXPECT_EQ(rgb(200), "255,0,255");
  EXPECT_EQ(rgb(254), "255,0,255");
  EXPECT_EQ(rgb(255), "255,255,255");
}

TEST_F(TextureTest, UploadsAColourMaterialWithTheStatedCalls) {
  {
    TOGLTexture white("WHITE.MAT", DefaultPalette, paths_);
    EXPECT_EQ(white.Width, 64);
    EXPECT_EQ(white.Height, 64);
    EXPECT_NE(white.TextureName, 0u);
    const std::string name = std::to_string(white.TextureName);
    EXPECT_EQ(Calls(),
              "glGenTextures(1) glBindTexture(3553," + name +
                  ") glTexParameterf(3553,10242,10497) "
                  "glTexParameterf(3553,10243,10497) glTexParameterf(3553,10240,9728) "
                  "glTexParameterf(3553,10241,9728) glTexImage2D(3553,0,3,64,64,0,6407,5121) "
                  "glBindTexture(3553,0) ");
    EXPECT_EQ(Image(), std::string(64 * 64 * 3, '\xFF'));
    gl_.Clear();
    white.Select();
    EXPECT_EQ(Calls(), "glBindTexture(3553," + name + ") ");
    gl_.Clear();
  }
  EXPECT_NE(Calls().find("glBindTexture(3553,0) glDeleteTextures(1,"), std::string::npos);

  TOGLTexture red("red.mat", DefaultPalette, paths_);
  std::string expected;
  for (int i = 0; i < 64 * 64; ++i) expected += std::string("\xFF\0\0", 3);
  EXPECT_EQ(Image(), expected);
  TOGLTexture again("red.mat", DefaultPalette, paths_);
  EXPECT_NE(again.TextureName, red.TextureName);  // two constructions, two textures
}

TEST_F(TextureTest, TextureRowsThroughThePalette) {
  TOGLTexture tall("tall.mat", DefaultPalette, paths_);
  EXPECT_EQ(tall.Width, 32);
  EXPECT_EQ(tall.Height, 64);
  const std::string image = Image();
  ASSERT_EQ(image.size(), 6144u);
  // Pixel 1 has index 1 (00FF00), pixel 16 index 16 (FFFFFF), in stored order.
  EXPECT_EQ(image.substr(3, 3), std::string("\0\xFF\0", 3));
  EXPECT_EQ(image.substr(48, 3), "\xFF\xFF\xFF");
}

// Colours are uploaded as they are: RGB without an alpha of their own, RGBA
// with one; index 0's clearing does not touch them.
TEST_F(TextureTest, ColoursKeepTheirOwnAlpha) {
  const struct Case {
    const char* name;
    bool clearZero;
    std::string upload;
    std::string image;
  } cases[] = {
      {"opaque.mat", false, "glTexImage2D(3553,0,3,2,1,0,6407,5121)", std::string("\xFF\0\0\0\0\xFF", 6)},
      {"opaque.mat", true, "glTexImage2D(3553,0,4,2,1,0,6408,5121)", std::string("\xFF\0\0\xFF\0\0\xFF\xFF", 8)},
      {"keyed.mat", false, "glTexImage2D(3553,0,4,2,1,0,6408,5121)", std::string("\xFF\0\0\xFF\0\0\xFF\0", 8)},
      {"keyed.mat", true, "glTexImage2D(3553,0,4,2,1,0,6408,5121)", std::string("\xFF\0\0\xFF\0\0\xFF\0", 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.clearZero ? " clearing index 0" : ""));
    gl_.Clear();
    TOGLTexture texture(c.name, DefaultPalette, paths_, c.clearZero);
    EXPECT_EQ(texture.Width, 2);
    EXPECT_NE(Calls().find(c.upload), std::string::npos) << Calls();
    EXPECT_EQ(Image(), c.image);
  }
}

TEST_F(TextureTest, MaterialsThatCannotBeReadGiveNoTexture) {
  struct Case {
    const char* name;
    std::int32_t width, height;
  } const cases[] = {{"missing.mat", 0, 0}, {"bad.mat", 0, 0},   {"huge.mat", 0, 0},
                     {"claims.mat", 0, 0},  {"short.mat", 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gl_.Clear();
    TOGLTexture texture(c.name, DefaultPalette, paths_);
    EXPECT_EQ(texture.TextureName, 0u);
    EXPECT_EQ(texture.Width, c.width);
    EXPECT_EQ(texture.Height, c.height);
    EXPECT_EQ(Calls(), "");  // no OpenGL call at all
  }
}

}  // namespace
