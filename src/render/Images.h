#pragma once
// A source of 8-bit palette images, handed out row by row.

#include <cstddef>
#include <cstdint>

class TImageInfo {
 public:
  std::uint16_t Width = 0;   // pixels per row
  std::uint16_t Height = 0;  // rows
};

class TImageSource {
 public:
  TImageSource() = default;
  TImageSource(const TImageSource&) = delete;
  TImageSource& operator=(const TImageSource&) = delete;
  virtual ~TImageSource() = default;

  // Fills `buffer` (at least Info.Width bytes) with the next row, one palette
  // index a pixel; Height calls give the image in the order it is stored.
  virtual void ReadRow(std::uint8_t* buffer) = 0;
  // The next `count` rows at once, as that many ReadRow calls would give
  // them, one after the other in `buffer` (count x Info.Width bytes).
  virtual void ReadRows(std::uint8_t* buffer, std::int32_t count) {
    for (std::int32_t y = 0; y < count; ++y) ReadRow(buffer + static_cast<std::size_t>(y) * Info.Width);
  }

  TImageInfo Info;
};
