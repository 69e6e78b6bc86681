#pragma once
// Writes RGB images as PNG files, with no library: the image data go into
// stored (uncompressed) deflate blocks, which every PNG reader accepts.

#include <cstdint>
#include <string>

// rgb holds height rows of width pixels, three bytes each, top row first.
// The file is written as it is encoded, a block at a time: no copy of the
// image is made on the way. Raises Exception when the file cannot be
// written.
void WritePng(const std::string& path, std::uint32_t width, std::uint32_t height, const std::uint8_t* rgb);
