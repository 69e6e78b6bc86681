#include "PngWriter.h"

#include <gtest/gtest.h>

namespace {

TEST(PngWriter, ChunksOfASmallImage) {
  // 2 x 1: a red and a blue pixel.
  const std::string png = EncodePng(2, 1, {255, 0, 0, 0, 0, 255});
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  // IHDR: length 13, width 2, height 1, 8-bit RGB, and its CRC.
  EXPECT_EQ(png.substr(8, 25), std::string("\0\0\0\x0dIHDR\0\0\0\x02\0\0\0\x01\x08\x02\0\0\0\x7b\x40\xe8\xdd", 25));  // CRC as zlib computes it
  // IDAT: a zlib stream with one stored block holding the filter byte and the row.
  const std::string row("\0\xff\0\0\0\0\xff", 7);
  EXPECT_NE(png.find(std::string("IDAT\x78\x01\x01\x07\x00\xf8\xff", 11) + row), std::string::npos);
  EXPECT_EQ(png.substr(png.size() - 12), std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12));
}

TEST(PngWriter, LargeImagesSpanSeveralStoredBlocks) {
  const std::string png = EncodePng(200, 200, std::vector<std::uint8_t>(200 * 200 * 3, 7));
  // 200 rows of 601 bytes need two blocks of at most 65535 bytes each.
  EXPECT_NE(png.find(std::string("\x00\xff\xff\x00\x00", 5)), std::string::npos);
  EXPECT_GT(png.size(), 200u * 601u);
}

}  // namespace
