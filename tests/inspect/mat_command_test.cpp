#include "MaterialCommands.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CommandRun.h"
#include "PngWriter.h"
#include "fixtures/TempDir.h"
#include "writers/MatWriter.h"

namespace {

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The keys the inspector always printed, then the header's colour format
// and what the first image is decoded by; --png in the image's own colours.
TEST(MatCommand, PrintsTheColourFormatAndWritesTrueColours) {
  TempDir dir;
  MatTexture texture;
  texture.Format = Argb1555MatFormat();
  texture.Cels = {{2, 1, 1, {MatPixel16(0xFC00) + MatPixel16(0x03E0)}}};
  const std::string mat = dir.Write("keyed.mat", BuildMat(texture));
  const std::string png = dir.Path("keyed.png");
  EXPECT_EQ(RunCommand(RunMat, {"mat", mat, "--png", png}),
            "{\"width\": 2, \"height\": 1, \"colour\": false, \"colour_mode\": 2, \"bits_per_pixel\": 16, "
            "\"red_bits\": 5, \"green_bits\": 5, \"blue_bits\": 5, \"red_shift\": 10, \"green_shift\": 5, "
            "\"blue_shift\": 0, \"red_loss\": 3, \"green_loss\": 3, \"blue_loss\": 3, \"alpha_bits\": 1, "
            "\"alpha_shift\": 15, \"alpha_loss\": 7, \"transparent\": true, \"own_palette\": false}\n");
  // Red, and a green whose alpha bit is clear: its colour all the same.
  const std::vector<std::uint8_t> rgb = {255, 0, 0, 0, 255, 0};
  const std::string expected = dir.Path("expected.png");
  WritePng(expected, 2, 1, rgb.data());
  EXPECT_EQ(FileBytes(png), FileBytes(expected));

  const std::string colour = dir.Write("colour.mat", BuildColourMat(7));
  EXPECT_EQ(RunCommand(RunMat, {"mat", colour}),
            "{\"width\": 64, \"height\": 64, \"colour\": true, \"fill\": 7, \"colour_mode\": 0, \"bits_per_pixel\": 0, "
            "\"red_bits\": 0, \"green_bits\": 0, \"blue_bits\": 0, \"red_shift\": 0, \"green_shift\": 0, "
            "\"blue_shift\": 0, \"red_loss\": 0, \"green_loss\": 0, \"blue_loss\": 0, \"alpha_bits\": 0, "
            "\"alpha_shift\": 0, \"alpha_loss\": 0}\n");
}

}  // namespace
