#pragma once
// The colour format a MAT material's header gives its pixels, the layout a
// texture's pixels are decoded by, and the decoding of true-colour pixels.

#include <cstddef>
#include <cstdint>
#include <string>

// The header's fourteen fields, as stored (after the magic, the version, the
// type and the two counts).
struct TMatColourFormat {
  std::uint32_t Mode = 0;  // 0 palette indices, 1 RGB, 2 RGBA
  std::uint32_t BitsPerPixel = 0;
  std::uint32_t RedBits = 0, GreenBits = 0, BlueBits = 0;
  std::uint32_t RedShift = 0, GreenShift = 0, BlueShift = 0;
  std::uint32_t RedLoss = 0, GreenLoss = 0, BlueLoss = 0;  // bits lost from 8
  std::uint32_t AlphaBits = 0, AlphaShift = 0, AlphaLoss = 0;
};

inline constexpr std::size_t kMatColourFormatSize = 14 * 4;

// The fourteen little-endian fields at `fields`.
TMatColourFormat ReadMatColourFormat(const std::uint8_t* fields);

// One colour in a pixel: `Bits` bits from bit `Shift` of the pixel's
// little-endian value. No bits: the colour is 0 (alpha: opaque).
struct TMatChannel {
  std::uint8_t Bits = 0;
  std::uint8_t Shift = 0;
};

// How a texture's pixels are read: palette indices, a byte each, or colours
// of 2, 3 or 4 bytes.
struct TMatPixelLayout {
  bool Indexed = true;
  std::uint8_t BytesPerPixel = 1;
  TMatChannel Red, Green, Blue, Alpha;
  bool HasAlpha() const { return !Indexed && Alpha.Bits > 0; }
};

// The layout of a cel's pixels in `format`; `transparentCel` is the cel's
// transparent flag (bit 0 of its third field). Raises Exception, saying what
// is wrong, when the header's format cannot be decoded: bits per pixel other
// than 8, 16, 24 or 32, a colour wider than 8 bits, masks that overlap or run
// past the pixel.
//
// - Colour mode 0, or 8 bits a pixel: palette indices, a byte each. The
//   other fields are not looked at: the game reads such pixels a byte each
//   whatever they say, and real materials carry leftovers in them.
// - 16 bits on a transparent cel: ARGB1555, whatever the masks say. The game
//   picks ARGB1555 by the flag alone, so a transparent cel was made to look
//   right that way; where the header's masks disagree (RGB565 masks, say),
//   the flag wins. (A header that is inconsistent in itself is still
//   refused.)
// - 16 bits otherwise, 24 and 32: the header's masks, and where it gives none
//   (red, green and blue of no bits) RGB565, RGB888 and ARGB8888, red
//   highest. Alpha comes from the alpha mask; without one the pixel is
//   opaque.
TMatPixelLayout MatPixelLayout(const TMatColourFormat& format, bool transparentCel);

// `pixels` stored pixels of a true-colour layout as red, green, blue and, with
// `outBytes` 4, alpha: each channel scaled to 0..255 (the highest value of a
// channel of n bits becomes 255).
void DecodeTrueColour(const std::uint8_t* stored, std::size_t pixels, const TMatPixelLayout& layout,
                      std::uint8_t* out, int outBytes);
