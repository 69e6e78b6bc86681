#include "render/MatMaterial.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "files/ResourceLookup.h"
#include "fixtures/TempDir.h"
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
