#include "render/MatMaterial.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "files/ResourceLookup.h"
#include "fixtures/TempDir.h"
#include "render/Texture.h"
#include "writers/GobWriter.h"
#include "writers/MatWriter.h"

namespace {

std::vector<std::string> Rows(TMAT& mat) {
  std::vector<std::string> rows;
  std::vector<std::uint8_t> buffer(mat.Info.Width);
  for (int r = 0; r < mat.Info.Height; ++r) {
    mat.ReadRow(buffer.data());
    rows.emplace_back(buffer.begin(), buffer.end());
  }
  return rows;
}

TMAT Open(const TempDir& dir, const std::string& bytes) { return TMAT(TFilePtr(new TDiskFile(dir.Write("m.mat", bytes)))); }

TEST(Mat, ColourMaterialIsA64By64FillOfItsLowByte) {
  TempDir dir;
  for (const std::uint32_t fill : {23u, 279u}) {
    TMAT mat = Open(dir, BuildColourMat(fill));
    EXPECT_TRUE(mat.IsColour());
    EXPECT_EQ(mat.Info.Width, 64);
    EXPECT_EQ(mat.Info.Height, 64);
    EXPECT_EQ(mat.FillIndex(), 23);
    const auto rows = Rows(mat);
    ASSERT_EQ(rows.size(), 64u);
    EXPECT_EQ(rows[63], std::string(64, '\x17'));
  }
}

TEST(Mat, TextureRowsFollowTheRecordsAndTheHeader) {
  TempDir dir;
  // Three records: the texture header at 76 + 120 = 196, the first row at 220.
  const std::string bytes = BuildTextureMat(3, 2, "abcdef", 3);
  ASSERT_EQ(bytes.find("abcdef"), 220u);
  for (const std::uint32_t type : {1u, 2u}) {
    TMAT mat = Open(dir, BuildTextureMat(3, 2, "abcdef" "NEXT IMAGE", 3, type));
    EXPECT_FALSE(mat.IsColour());
    EXPECT_EQ(mat.Info.Width, 3);
    EXPECT_EQ(mat.Info.Height, 2);
    EXPECT_EQ(Rows(mat), (std::vector<std::string>{"abc", "def"}));
  }
  // Only the low 16 bits of the size fields count.
  TMAT wide = Open(dir, BuildTextureMat(65600, 65537, std::string(64, 'p')));
  EXPECT_EQ(wide.Info.Width, 64);
  EXPECT_EQ(wide.Info.Height, 1);
}

TEST(Mat, WhatTheMaterialDoesNotHoldReadsAsZeros) {
  TempDir dir;
  TMAT shortImage = Open(dir, BuildTextureMat(4, 2, "abcde"));
  EXPECT_EQ(Rows(shortImage), (std::vector<std::string>{"abcd", std::string("e\0\0\0", 4)}));

  TMAT farHeader = Open(dir, BuildTextureMat(4, 4, "abcd").substr(0, 100));  // cut inside the records
  EXPECT_EQ(farHeader.Info.Width, 0);

  // A member is read only as far as the member goes, not into what follows it.
  const std::string gob = dir.Write("m.gob", BuildGob({{"mat\\a.mat", BuildTextureMat(2, 2, "xy")}, {"b", "ZZZZ"}}));
  TMAT member(OpenResourceFile(gob + ">mat\\a.mat"));
  EXPECT_EQ(Rows(member), (std::vector<std::string>{"xy", std::string(2, '\0')}));
  CloseAllContainers();

  std::string hugeCount = BuildTextureMat(2, 2, "abcd");
  hugeCount.replace(12, 4, "\xFF\xFF\xFF\xFF");  // a record count far beyond the file
  TMAT huge = Open(dir, hugeCount);
  EXPECT_EQ(huge.Info.Width, 0);
}

// Whether the material holds its whole image: what a texture is made from
// only when it does, read as a file, as an archive member, and as a member
// whose directory entry claims more bytes than the archive has after it.
TEST(Mat, TheImageIsWholeOnlyWhereItsLastByteIsTheMaterials) {
  TempDir dir;
  const std::string image = BuildTextureMat(4, 2, "abcdefgh");
  const struct Case {
    const char* name;
    std::string bytes;
    bool whole;
  } cases[] = {
      {"whole", image, true},
      {"one byte short", image.substr(0, image.size() - 1), false},
      {"4096 x 4096 claimed in 100 bytes", BuildTextureMat(4096, 4096, "", 0), false},
      {"no pixels claimed", BuildTextureMat(0, 7, ""), true},
      {"a colour", BuildColourMat(3), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Open(dir, c.bytes).HoldsWholeImage(), c.whole);
    const std::string gob = dir.Write("m.gob", BuildGob({{"mat\\a.mat", c.bytes}, {"next", std::string(100, 'n')}}));
    EXPECT_EQ(TMAT(OpenResourceFile(gob + ">mat\\a.mat")).HoldsWholeImage(), c.whole);
    CloseAllContainers();
  }

  // A member the directory makes 2 GB long: an image the archive's next
  // member completes is whole (the member runs on into it, as the size
  // says); one that reaches past the archive's end is not.
  const std::string runsOn = BuildTextureMat(16, 16, "");
  for (const auto& [pixels, whole] : {std::pair{300, true}, std::pair{200, false}}) {
    std::string gob = BuildGob({{"mat\\a.mat", runsOn}, {"next", std::string(pixels, 'n')}});
    gob.replace(16 + 4, 4, "\xFF\xFF\xFF\x7F");  // the first entry's size
    const std::string path = dir.Write("long.gob", gob);
    TMAT mat(OpenResourceFile(path + ">mat\\a.mat"));
    EXPECT_EQ(mat.HoldsWholeImage(), whole) << pixels;
    std::vector<std::uint8_t> rows(256, 0);
    mat.ReadRows(rows.data(), 16);
    EXPECT_EQ(rows[0], 'n');  // the rows start where the image does, whatever was probed
    CloseAllContainers();
  }
}

// Reading all rows at once gives what reading them one by one gives: the
// fill of a colour, the rows, and zeros where the material ends early.
TEST(Mat, AllRowsAtOnceEqualRowByRow) {
  TempDir dir;
  const std::string gob = dir.Write("m.gob", BuildGob({{"mat\\a.mat", BuildTextureMat(2, 3, "xyz")}, {"b", "ZZZZ"}}));
  for (const std::string& bytes : {BuildColourMat(23), BuildTextureMat(3, 2, "abcdef"), BuildTextureMat(4, 2, "abcde")}) {
    TMAT byRow = Open(dir, bytes);
    std::string expected;
    for (const std::string& row : Rows(byRow)) expected += row;
    TMAT atOnce = Open(dir, bytes);
    std::vector<std::uint8_t> all(static_cast<std::size_t>(atOnce.Info.Width) * atOnce.Info.Height, 0xEE);
    atOnce.ReadRows(all.data(), atOnce.Info.Height);
    EXPECT_EQ(std::string(all.begin(), all.end()), expected);
  }
  TMAT member(OpenResourceFile(gob + ">mat\\a.mat"));
  std::vector<std::uint8_t> all(6, 0xEE);
  member.ReadRows(all.data(), 3);
  EXPECT_EQ(std::string(all.begin(), all.end()), std::string("xyz\0\0\0", 6));
  CloseAllContainers();
}

// The first image of a material as a texture gets it, four bytes a pixel in
// hex (red, green, blue, alpha; alpha 00 for palette index 0), apart by
// spaces; or the error that refuses it.
std::string Decoded(const TempDir& dir, const std::string& bytes, const TPalette& palette) {
  static const char digits[] = "0123456789abcdef";
  try {
    // A material hands its image out once: one for each conversion.
    TMAT mat = Open(dir, bytes);
    const std::size_t pixels = std::size_t{mat.Info.Width} * mat.Info.Height;
    const auto rgba = ConvertMaterialImageClearZero(mat, palette, "m.mat");
    TMAT again = Open(dir, bytes);
    const auto rgb = ConvertMaterialImage(again, palette, "m.mat");
    std::string out;
    for (std::size_t i = 0; i < pixels; ++i) {
      // Without alpha: the same colours.
      EXPECT_EQ(std::string(rgb.get() + i * 3, rgb.get() + i * 3 + 3),
                std::string(rgba.get() + i * 4, rgba.get() + i * 4 + 3));
      if (i > 0) out += ' ';
      for (int c = 0; c < 4; ++c) {
        out += digits[rgba[i * 4 + c] >> 4];
        out += digits[rgba[i * 4 + c] & 15];
      }
    }
    return out;
  } catch (const Exception& e) {
    return "error: " + e.Message;
  }
}

// Materials in every colour format, decoded: palette indices through the
// palette handed over or the material's own, 16-bit colours as RGB565 or
// (on a transparent cel) ARGB1555, 24- and 32-bit colours by their masks;
// the first cel's first image found past records of either size, and a
// palette found past every cel and mip level.
TEST(Mat, EveryColourFormatDecodesToItsColours) {
  TempDir dir;
  TPalette given{};
  TPalette own{};
  for (int i = 0; i < 256; ++i) {
    given[i * 3] = static_cast<std::uint8_t>(i);
    given[i * 3 + 1] = static_cast<std::uint8_t>(2 * i);
    given[i * 3 + 2] = 0x40;
    own[i * 3] = 0x77;
    own[i * 3 + 1] = static_cast<std::uint8_t>(i);
    own[i * 3 + 2] = static_cast<std::uint8_t>(255 - i);
  }
  const auto cel = [](std::uint32_t width, std::uint32_t height, std::vector<std::string> mips,
                      std::uint32_t transparent = 0) { return MatCel{width, height, transparent, std::move(mips)}; };
  const auto mat = [](MatFormat format, std::vector<MatCel> cels, std::vector<std::uint32_t> records = {8},
                      std::uint32_t type = 2, std::string palette = "") {
    MatTexture texture;
    texture.Type = type;
    texture.Format = format;
    texture.Records = std::move(records);
    texture.Cels = std::move(cels);
    texture.Palette = std::move(palette);
    return BuildMat(texture);
  };
  // Red, green, blue, grey in 16 bits (RGB565 and ARGB1555 with the top bit set).
  const std::string rgb565 = MatPixel16(0xF800) + MatPixel16(0x07E0) + MatPixel16(0x001F) + MatPixel16(0x8410);
  const std::string argb1555 = MatPixel16(0xFC00) + MatPixel16(0x7C00) + MatPixel16(0x83E0) + MatPixel16(0x4210);
  std::string ownPalette(own.begin(), own.end());
  const struct Case {
    const char* name;
    std::string bytes;
    std::string decoded;
  } cases[] = {
      {"8-bit indices, through the palette handed over", mat(IndexedMatFormat(), {cel(2, 2, {std::string("\x00\x01\x02\x80", 4), "\x05"})}),
       "00004000 010240ff 020440ff 800040ff"},
      // The header's masks are not looked at for indices: real materials
      // carry leftovers there.
      {"8-bit indices under leftover masks", mat({0, 8, 9961472, 64, 3, 2688, 0, 64, 7, 64, 9, 1, 2, 3}, {cel(2, 1, {"\x01\x02"})}),
       "010240ff 020440ff"},
      {"16-bit RGB565", mat(Rgb565MatFormat(), {cel(2, 2, {rgb565, MatPixel16(0)})}),
       "ff0000ff 00ff00ff 0000ffff 848284ff"},
      {"16-bit RGB565 from a header without masks", mat({1, 16}, {cel(2, 2, {rgb565})}),
       "ff0000ff 00ff00ff 0000ffff 848284ff"},
      {"16-bit ARGB1555 on a transparent cel", mat(Argb1555MatFormat(), {cel(2, 2, {argb1555}, 1)}),
       "ff0000ff ff000000 00ff00ff 84848400"},
      // The flag wins over the header's RGB565: the game shows such a cel as ARGB1555.
      {"a transparent cel under RGB565 masks", mat(Rgb565MatFormat(), {cel(2, 2, {argb1555}, 1)}),
       "ff0000ff ff000000 00ff00ff 84848400"},
      {"ARGB1555 masks on an opaque cel: the masks", mat(Argb1555MatFormat(), {cel(2, 2, {argb1555}, 0)}),
       "ff0000ff ff000000 00ff00ff 84848400"},
      {"RGB555 masks", mat({1, 16, 5, 5, 5, 10, 5, 0, 3, 3, 3, 0, 0, 0}, {cel(1, 1, {MatPixel16(0x83E0)})}),
       "00ff00ff"},
      {"24-bit RGB888", mat(Rgb888MatFormat(), {cel(2, 1, {MatPixel24(0x112233) + MatPixel24(0xFEDCBA)})}),
       "112233ff fedcbaff"},
      {"32-bit ARGB8888", mat(Argb8888MatFormat(), {cel(2, 1, {MatPixel32(0x80112233) + MatPixel32(0x00FEDCBA)})}),
       "11223380 fedcba00"},
      {"32-bit BGRA by the masks", mat({2, 32, 8, 8, 8, 8, 16, 24, 0, 0, 0, 8, 0, 0}, {cel(1, 1, {MatPixel32(0x112233C0)})}),
       "332211c0"},
      // Records of 24 bytes and of 40 (a texture's): the cel after 24 + 40 + 24.
      {"colour and texture records", mat(Rgb565MatFormat(), {cel(1, 1, {MatPixel16(0x07E0)})}, {0, 8, 0}),
       "00ff00ff"},
      // Two cels of three and two mip levels, then the material's own palette.
      {"a palette of its own after the cels",
       mat(IndexedMatFormat(), {cel(4, 2, {std::string("\x00\x01\x02\x03\x04\x05\x06\x07", 8), "\x08\x09", ""}), cel(2, 2, {"wxyz", "q"})},
           {8, 8}, 3, ownPalette),
       "7700ff00 7701feff 7702fdff 7703fcff 7704fbff 7705faff 7706f9ff 7707f8ff"},
      // Colours have no use for a palette: the one after a 16-bit image is not read.
      {"a 16-bit material of type 3", mat(Rgb565MatFormat(), {cel(1, 1, {MatPixel16(0x001F)})}, {8}, 3), "0000ffff"},
      {"the first cel of several, through several mip levels",
       mat(Rgb888MatFormat(),
           {cel(2, 2, {MatPixel24(0x0A0B0C) + MatPixel24(0x0D0E0F) + MatPixel24(0x102030) + MatPixel24(0x405060),
                       MatPixel24(0)}),
            cel(1, 1, {MatPixel24(0xFFFFFF)})},
           {8, 8}),
       "0a0b0cff 0d0e0fff 102030ff 405060ff"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Decoded(dir, c.bytes, given), c.decoded);
  }
}

// The material tells its layout and pixel size; its rows are its stored bytes.
TEST(Mat, RowsOfColoursAreTheirStoredBytes) {
  TempDir dir;
  MatTexture texture;
  texture.Format = Rgb565MatFormat();
  texture.Cels = {{2, 1, 1, {MatPixel16(0x1234) + MatPixel16(0xABCD)}}};
  TMAT mat = Open(dir, BuildMat(texture));
  EXPECT_FALSE(mat.IsIndexed());
  EXPECT_TRUE(mat.TransparentCel());
  EXPECT_TRUE(mat.Layout().HasAlpha());
  EXPECT_EQ(mat.RowBytes(), 4u);
  EXPECT_TRUE(mat.HoldsWholeImage());
  std::vector<std::uint8_t> row(4);
  mat.ReadRow(row.data());
  EXPECT_EQ(std::string(row.begin(), row.end()), "\x34\x12\xCD\xAB");
  EXPECT_EQ(mat.Format().GreenBits, 6u);
  EXPECT_EQ(mat.Format().GreenLoss, 2u);
}

TEST(Mat, NotAMatFile) {
  TempDir dir;
  for (const std::string& magic : {std::string("MAT!"), std::string("mat "), std::string("")}) {
    std::string bytes = BuildColourMat(1);
    bytes.replace(0, 4, magic);
    try {
      Open(dir, bytes);
      ADD_FAILURE() << magic;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message, "Not a MAT file");
    }
  }
}

}  // namespace
