#include "PngWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fixtures/TempDir.h"

namespace {

std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<std::uint8_t>(bytes.at(at + i));
  return v;
}

// CRC-32 as PNG defines it, bit by bit.
std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (const char ch : bytes) {
    c ^= static_cast<std::uint8_t>(ch);
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}

// The bytes of the PNG file WritePng writes.
std::string WrittenPng(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& rgb) {
  TempDir dir;
  const std::string path = dir.Path("image.png");
  WritePng(path, width, height, rgb.data());
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(PngWriter, ChunksOfASmallImage) {
  // 2 x 1: a red and a blue pixel.
  const std::string png = WrittenPng(2, 1, {255, 0, 0, 0, 0, 255});
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  // IHDR: length 13, width 2, height 1, 8-bit RGB, and its CRC.
  EXPECT_EQ(png.substr(8, 25), std::string("\0\0\0\x0dIHDR\0\0\0\x02\0\0\0\x01\x08\x02\0\0\0\x7b\x40\xe8\xdd", 25));  // CRC as zlib computes it
  // IDAT: a zlib stream with one stored block holding the filter byte and the row.
  const std::string row("\0\xff\0\0\0\0\xff", 7);
  EXPECT_NE(png.find(std::string("IDAT\x78\x01\x01\x07\x00\xf8\xff", 11) + row), std::string::npos);
  EXPECT_EQ(png.substr(png.size() - 12), std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12));
}

TEST(PngWriter, LargeImagesSpanSeveralStoredBlocks) {
  const std::string png = WrittenPng(200, 200, std::vector<std::uint8_t>(200 * 200 * 3, 7));
  // 200 rows of 601 bytes need two blocks of at most 65535 bytes each.
  EXPECT_NE(png.find(std::string("\x00\xff\xff\x00\x00", 5)), std::string::npos);
  EXPECT_GT(png.size(), 200u * 601u);
}

// An image larger than a stored block, its rows split across blocks at
// other places than row ends: the chunks' CRCs hold, and the stored blocks
// of the IDAT chunks give back the filtered rows and their Adler-32.
TEST(PngWriter, StoredBlocksCarryTheRowsAcrossChunks) {
  const std::uint32_t width = 150, height = 170;  // 170 rows of 451 bytes: two blocks
  std::vector<std::uint8_t> rgb(width * height * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 7 % 251);
  const std::string png = WrittenPng(width, height, rgb);

  std::string stream;
  std::size_t at = 8, chunks = 0;
  while (at < png.size()) {
    const std::size_t length = BigEndian32(png, at);
    const std::string typeAndData = png.substr(at + 4, 4 + length);
    EXPECT_EQ(BigEndian32(png, at + 8 + length), Crc32(typeAndData)) << "chunk " << chunks;
    if (typeAndData.compare(0, 4, "IDAT") == 0) stream += typeAndData.substr(4);
    at += 12 + length;
    ++chunks;
  }
  EXPECT_EQ(at, png.size());
  EXPECT_EQ(chunks, 4u);  // IHDR, an IDAT a block, IEND

  ASSERT_EQ(stream.substr(0, 2), "\x78\x01");
  std::string raw;
  std::size_t p = 2;
  for (bool last = false; !last;) {
    last = stream.at(p) & 1;
    const std::size_t n = static_cast<std::uint8_t>(stream.at(p + 1)) | static_cast<std::uint8_t>(stream.at(p + 2)) << 8;
    const std::size_t inverse =
        static_cast<std::uint8_t>(stream.at(p + 3)) | static_cast<std::uint8_t>(stream.at(p + 4)) << 8;
    ASSERT_EQ(n ^ 0xFFFF, inverse);
    raw += stream.substr(p + 5, n);
    p += 5 + n;
  }
  std::string expected;
  for (std::uint32_t y = 0; y < height; ++y) {
    expected += '\0';
    expected.append(reinterpret_cast<const char*>(rgb.data()) + y * width * 3, width * 3);
  }
  EXPECT_EQ(raw, expected);
  std::uint32_t a = 1, b = 0;
  for (const char ch : raw) {
    a = (a + static_cast<std::uint8_t>(ch)) % 65521;
    b = (b + a) % 65521;
  }
  ASSERT_EQ(stream.size(), p + 4);
  EXPECT_EQ(BigEndian32(stream, p), b << 16 | a);
}

}  // namespace
