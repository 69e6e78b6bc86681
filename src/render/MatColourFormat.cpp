/*
 * Works out how a MAT pixel is laid out and turns true-colour pixels into bytes of red, green,
 * blue and optionally alpha. ReadMatColourFormat unpacks the header fields, MatPixelLayout checks
 * them and settles on one layout, and DecodeTrueColour applies that layout to each pixel. The
 * decoder checks nothing itself: it relies on the limits MatPixelLayout has enforced, such as at
 * most 8 bits a channel.
 */
#include "render/MatColourFormat.h"

#include "core/Errors.h"
#include "core/LittleEndian.h"

namespace {

// Narrows to bytes without a check, so header values must have passed HeaderLayout's tests first.
// A channel of no bits skips those tests, but its shift is then never used.
TMatChannel Channel(std::uint32_t bits, std::uint32_t shift) {
  return {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(shift)};
}

// The layout a pixel size has when the header gives no masks.
TMatPixelLayout DefaultLayout(std::uint32_t bitsPerPixel) {
  TMatPixelLayout layout;
  layout.Indexed = false;
  layout.BytesPerPixel = static_cast<std::uint8_t>(bitsPerPixel / 8);
  if (bitsPerPixel == 16) {
    layout.Red = Channel(5, 11);
    layout.Green = Channel(6, 5);
    layout.Blue = Channel(5, 0);
  } else {
    layout.Red = Channel(8, 16);
    layout.Green = Channel(8, 8);
    layout.Blue = Channel(8, 0);
    if (bitsPerPixel == 32) layout.Alpha = Channel(8, 24);
  }
  return layout;
}

TMatPixelLayout Argb1555() {
  TMatPixelLayout layout;
  layout.Indexed = false;
  layout.BytesPerPixel = 2;
  layout.Alpha = Channel(1, 15);
  layout.Red = Channel(5, 10);
  layout.Green = Channel(5, 5);
  layout.Blue = Channel(5, 0);
  return layout;
}

// The header's own masks, refused when they do not describe a pixel of its size.
TMatPixelLayout HeaderLayout(const TMatColourFormat& format) {
  const struct {
    std::uint32_t bits, shift;
  } channels[] = {{format.RedBits, format.RedShift},
                  {format.GreenBits, format.GreenShift},
                  {format.BlueBits, format.BlueShift},
                  {format.AlphaBits, format.AlphaShift}};
  // The pixel bits claimed by the channels so far. Red of 5 bits at shift 11 takes 0xF800; a green
  // of 6 bits at shift 6 would take 0xFC0 and be refused, as both claim bit 11.
  std::uint64_t taken = 0;
  for (const auto& c : channels) {
    if (c.bits == 0) continue;
    if (c.bits > 8) throw Exception("A MAT colour of " + std::to_string(c.bits) + " bits (at most 8 expected)");
    // The sum is made in 64 bits so that a huge shift from the file cannot wrap round and pass.
    // This test also keeps the mask's shift below 32.
    if (std::uint64_t{c.shift} + c.bits > format.BitsPerPixel) {
      throw Exception("The MAT colour masks run past the pixel's " + std::to_string(format.BitsPerPixel) + " bits");
    }
    const std::uint64_t mask = ((std::uint64_t{1} << c.bits) - 1) << c.shift;
    if ((taken & mask) != 0) throw Exception("The MAT colour masks overlap");
    taken |= mask;
  }
  TMatPixelLayout layout;
  layout.Indexed = false;
  layout.BytesPerPixel = static_cast<std::uint8_t>(format.BitsPerPixel / 8);
  layout.Red = Channel(format.RedBits, format.RedShift);
  layout.Green = Channel(format.GreenBits, format.GreenShift);
  layout.Blue = Channel(format.BlueBits, format.BlueShift);
  layout.Alpha = Channel(format.AlphaBits, format.AlphaShift);
  return layout;
}

// Rounds to the nearest value: 16 in a 5-bit channel gives (16 * 255 + 15) / 31 = 132, and 31
// gives 255. The early return for no bits also prevents a division by zero.
std::uint8_t Scaled(std::uint32_t pixel, TMatChannel channel, std::uint8_t none) {
  if (channel.Bits == 0) return none;
  const std::uint32_t highest = (1u << channel.Bits) - 1;
  const std::uint32_t value = (pixel >> channel.Shift) & highest;
  return static_cast<std::uint8_t>((value * 255 + highest / 2) / highest);
}

}  // namespace

// `fields` must have kMatColourFormatSize readable bytes. Alpha's three fields come last, after
// the losses of the other colours.
TMatColourFormat ReadMatColourFormat(const std::uint8_t* fields) {
  std::uint32_t f[14];
  for (int i = 0; i < 14; ++i) f[i] = ReadLittleEndian32(fields + 4 * i);
  TMatColourFormat format;
  format.Mode = f[0];
  format.BitsPerPixel = f[1];
  format.RedBits = f[2];
  format.GreenBits = f[3];
  format.BlueBits = f[4];
  format.RedShift = f[5];
  format.GreenShift = f[6];
  format.BlueShift = f[7];
  format.RedLoss = f[8];
  format.GreenLoss = f[9];
  format.BlueLoss = f[10];
  format.AlphaBits = f[11];
  format.AlphaShift = f[12];
  format.AlphaLoss = f[13];
  return format;
}

TMatPixelLayout MatPixelLayout(const TMatColourFormat& format, bool transparentCel) {
  // This comes before every check, so leftover masks in an indexed material raise nothing. A
  // default TMatPixelLayout is already the indexed one.
  if (format.Mode == 0 || format.BitsPerPixel == 8) return TMatPixelLayout{};
  const std::uint32_t bits = format.BitsPerPixel;
  if (bits != 16 && bits != 24 && bits != 32) {
    throw Exception("MAT pixels of " + std::to_string(bits) + " bits (8, 16, 24 or 32 expected)");
  }
  const bool masks = format.RedBits != 0 || format.GreenBits != 0 || format.BlueBits != 0 || format.AlphaBits != 0;
  // The header's masks are checked even when the next line drops the result for ARGB1555, because
  // HeaderLayout's exceptions are what refuse an inconsistent header.
  const TMatPixelLayout header = masks ? HeaderLayout(format) : DefaultLayout(bits);
  return bits == 16 && transparentCel ? Argb1555() : header;
}

void DecodeTrueColour(const std::uint8_t* stored, std::size_t pixels, const TMatPixelLayout& layout,
                      std::uint8_t* out, int outBytes) {
  const std::size_t size = layout.BytesPerPixel;
  for (std::size_t i = 0; i < pixels; ++i, stored += size, out += outBytes) {
    std::uint32_t pixel = 0;
    // The lowest byte comes first: stored bytes 0x00 0xF8 make 0xF800, which is full red in
    // RGB565.
    for (std::size_t b = 0; b < size; ++b) pixel |= std::uint32_t{stored[b]} << (8 * b);
    out[0] = Scaled(pixel, layout.Red, 0);
    out[1] = Scaled(pixel, layout.Green, 0);
    out[2] = Scaled(pixel, layout.Blue, 0);
    if (outBytes == 4) out[3] = Scaled(pixel, layout.Alpha, 255);
  }
}
