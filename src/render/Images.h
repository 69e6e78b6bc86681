#pragma once
// A source of 8-bit palette images, handed out row by row.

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

  TImageInfo Info;
};
