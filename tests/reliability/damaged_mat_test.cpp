// Damaged MAT materials: what the material reader makes of them, as a file
// and as an archive member, and the texture the saver makes of them.
#include "reliability/DamagedFiles.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/Errors.h"
#include "files/ResourceLookup.h"
#include "fixtures/TempDir.h"
#include "render/MatMaterial.h"
#include "writers/MatWriter.h"

namespace {

std::string Hex(const std::vector<std::uint8_t>& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (const std::uint8_t b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// A material's description and its first rows (at most 4 rows of at most 8
// stored bytes: enough to see where the material's own bytes end).
std::string Describe(TMAT& mat) {
  std::string out = (mat.IsColour() ? "colour " : "texture ") + std::to_string(mat.Info.Width) + "x" +
                    std::to_string(mat.Info.Height);
  if (mat.IsColour()) return out + " fill " + std::to_string(mat.FillIndex());
  if (!mat.HoldsWholeImage()) out += " cut short";
  std::vector<std::string> rows;
  std::vector<std::uint8_t> row(mat.RowBytes());
  for (int y = 0; y < mat.Info.Height && y < 4; ++y) {
    mat.ReadRow(row.data());
    rows.push_back(Hex(std::vector<std::uint8_t>(row.begin(), row.begin() + std::min<std::size_t>(row.size(), 8))));
  }
  return out + " rows " + (rows.empty() ? "none" : Joined(rows, "/"));
}

TEST_F(DamagedFiles, Materials) {
  const std::string colour = BuildColourMat(0x0117);
  const std::string texture = BuildTextureMat(4, 2, "\x01\x02\x03\x04\x05\x06\x07\x08", 3);
  const std::size_t textureHeader = 76 + 40 * 3, pixels = textureHeader + 24;
  // A 2 x 2 image of RGB565 pixels; one of palette indices with a palette of
  // its own after its two cels.
  MatTexture colours;
  colours.Format = Rgb565MatFormat();
  colours.Cels = {{2, 2, 0, {MatPixel16(0xF800) + MatPixel16(0x07E0) + MatPixel16(0x001F) + MatPixel16(0xFFFF)}}};
  const auto withFormat = [&](MatFormat format) {
    MatTexture changed = colours;
    changed.Format = format;
    return BuildMat(changed);
  };
  MatTexture paletted;
  paletted.Type = 3;
  paletted.Records = {8, 8};
  paletted.Cels = {{2, 2, 0, {"\x01\x02\x03\x04", "\x05"}}, {2, 1, 0, {"\x06\x07"}}};
  paletted.Palette = std::string(768, '\x10');
  const std::string palette = BuildMat(paletted);
  const std::size_t celCount = 16, secondCel = 76 + 80 + 24 + 5;
  const struct Case {
    const char* name;
    std::string bytes;
    std::string read;
    std::string texture;  // what the saver made of it as its model's material
  } cases[] = {
      {"colour", colour, "colour 64x64 fill 23", "texture 64x64"},
      {"texture", texture, "texture 4x2 rows 01020304/05060708", "texture 4x2"},
      {"empty", "", "error: Not a MAT file", "no texture"},
      {"cut inside the magic", colour.substr(0, 3), "error: Not a MAT file", "no texture"},
      {"cut inside the header", texture.substr(0, 10), "texture 0x0 rows none", "no texture"},
      {"cut at the end of the header", texture.substr(0, 76), "texture 0x0 rows none", "no texture"},
      {"colour cut inside its record", colour.substr(0, 76 + 5), "colour 64x64 fill 23", "texture 64x64"},
      {"colour cut before its record", colour.substr(0, 76), "colour 64x64 fill 0", "texture 64x64"},
      {"texture cut inside the records", texture.substr(0, 76 + 50), "texture 0x0 rows none", "no texture"},
      {"texture cut inside its header", texture.substr(0, textureHeader + 2), "texture 4x0 rows none", "no texture"},
      // An image the material does not hold whole makes no texture.
      {"texture cut before its pixels", texture.substr(0, pixels), "texture 4x2 cut short rows 00000000/00000000",
       "no texture"},
      {"texture cut inside its pixels", texture.substr(0, pixels + 5),
       "texture 4x2 cut short rows 01020304/05000000", "no texture"},
      {"texture one byte short", texture.substr(0, texture.size() - 1),
       "texture 4x2 cut short rows 01020304/05060700", "no texture"},
      {"record count 2000000000", PatchInt32(texture, 12, 2000000000), "texture 0x0 rows none", "no texture"},
      {"record count 4294967295", PatchInt32(texture, 12, 0xFFFFFFFF), "texture 0x0 rows none", "no texture"},
      {"a 65535 x 65535 image of 8 pixels",
       PatchInt32(PatchInt32(texture, textureHeader, 0xFFFF), textureHeader + 4, 0xFFFF),
       "texture 65535x65535 cut short rows 0102030405060708/0000000000000000/0000000000000000/0000000000000000",
       "no texture"},
      // Within the size a texture may have: 16 MB of indices and 48 MB of
      // colours, were the size believed.
      {"a 4096 x 4096 image of 8 pixels",
       PatchInt32(PatchInt32(texture, textureHeader, 4096), textureHeader + 4, 4096),
       "texture 4096x4096 cut short rows 0102030405060708/0000000000000000/0000000000000000/0000000000000000",
       "no texture"},
      {"a 4096 x 4096 image in 100 bytes", BuildTextureMat(4096, 4096, "", 0),
       "texture 4096x4096 cut short rows 0000000000000000/0000000000000000/0000000000000000/0000000000000000",
       "no texture"},
      {"a 1 x 4096 image of 8 pixels", PatchInt32(PatchInt32(texture, textureHeader, 1), textureHeader + 4, 4096),
       "texture 1x4096 cut short rows 01/02/03/04", "no texture"},
      {"a 0 x 0 image", PatchInt32(PatchInt32(texture, textureHeader, 0), textureHeader + 4, 0),
       "texture 0x0 rows none", "no texture"},
      {"type -1", PatchInt32(texture, 8, 0xFFFFFFFF), "texture 4x2 rows 01020304/05060708", "texture 4x2"},
      {"MAT!", "MAT!" + texture.substr(4), "error: Not a MAT file", "no texture"},
      {"mat in lower case", "mat " + texture.substr(4), "error: Not a MAT file", "no texture"},
      {"binary garbage", Garbage(4096, 8), "error: Not a MAT file", "no texture"},
      {"MAT and binary garbage", "MAT " + Garbage(4096, 9), "texture 0x0 rows none", "no texture"},
      {"garbage after the image", texture + Garbage(1000, 10), "texture 4x2 rows 01020304/05060708", "texture 4x2"},
      // Colour formats: the rows are the stored bytes, two a pixel.
      {"RGB565", BuildMat(colours), "texture 2x2 rows 00f8e007/1f00ffff", "texture 2x2"},
      {"RGB565 one byte short", BuildMat(colours).substr(0, BuildMat(colours).size() - 1),
       "texture 2x2 cut short rows 00f8e007/1f00ff00", "no texture"},
      {"12 bits a pixel", withFormat({1, 12, 4, 4, 4, 8, 4, 0}), "error: MAT pixels of 12 bits (8, 16, 24 or 32 expected)",
       "no texture"},
      {"0 bits a pixel in RGB mode", withFormat({1, 0}), "error: MAT pixels of 0 bits (8, 16, 24 or 32 expected)",
       "no texture"},
      {"masks that overlap", withFormat({1, 16, 5, 6, 5, 11, 4, 0}), "error: The MAT colour masks overlap", "no texture"},
      {"masks past the pixel", withFormat({1, 16, 5, 6, 5, 12, 5, 0}), "error: The MAT colour masks run past the pixel's 16 bits",
       "no texture"},
      {"a shift of 4294967295", withFormat({1, 16, 5, 6, 5, 0xFFFFFFFF, 5, 0}),
       "error: The MAT colour masks run past the pixel's 16 bits", "no texture"},
      {"a colour of 9 bits", withFormat({1, 32, 9, 8, 8, 16, 8, 0}), "error: A MAT colour of 9 bits (at most 8 expected)",
       "no texture"},
      // A bad format of a material that holds no image is never looked at.
      {"12 bits a pixel and no image", withFormat({1, 12}).substr(0, 76 + 40 + 4), "texture 2x0 rows none", "no texture"},
      {"a palette of its own", palette, "texture 2x2 rows 0102/0304", "texture 2x2"},
      {"a palette of its own cut short", palette.substr(0, palette.size() - 1), "texture 2x2 rows 0102/0304", "no texture"},
      {"a palette of its own missing", palette.substr(0, palette.size() - 768), "texture 2x2 rows 0102/0304",
       "no texture"},
      {"cel count 4294967295", PatchInt32(palette, celCount, 0xFFFFFFFF), "texture 2x2 rows 0102/0304", "no texture"},
      // Levels past the one that is no pixel wide or high take no bytes.
      {"mip count 4294967295", PatchInt32(palette, secondCel + 20, 0xFFFFFFFF), "texture 2x2 rows 0102/0304",
       "texture 2x2"},
      {"a second cel of 65535 x 65535", PatchInt32(PatchInt32(palette, secondCel, 0xFFFF), secondCel + 4, 0xFFFF),
       "texture 2x2 rows 0102/0304", "no texture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // As a file, and as an archive member followed by bytes that are not
    // the material's: both read alike.
    const std::string file = dir.Write("damaged.mat", c.bytes);
    const std::string archive =
        dir.Write("mats.gob", BuildGob({{"mat\\damaged.mat", c.bytes}, {"mat\\next.mat", std::string(70000, '\xEE')}}));
    std::string read, member;
    for (const auto& [name, out] : {std::pair{file, &read}, std::pair{archive + ">mat\\damaged.mat", &member}}) {
      try {
        TMAT mat(OpenResourceFile(name));
        *out = Describe(mat);
        ExpectBoundedHeap(c.name);
      } catch (const Exception& e) {
        *out = "error: " + e.Message;
      }
    }
    CloseAllContainers();
    EXPECT_EQ(read, c.read);
    EXPECT_EQ(member, c.read);

    const std::string game =
        BuildGob({{"3do\\ky.3do", k3do}, {"3do\\key\\kyfall.key", kKey}, {"mat\\skin.mat", c.bytes}});
    const std::string saver = RunSaver(game, Show::Textures);
    EXPECT_EQ(saver, "show: ok; " + c.texture + "; ticks: ok; paint: ok, 3 polygons");
  }
}

}  // namespace
