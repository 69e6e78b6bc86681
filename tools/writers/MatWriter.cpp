/*
 * Builds MAT image files as byte strings in memory. The three file builders start from the same
 * 76-byte header and append records, then any image data, so each part's offset follows from what
 * was appended before it. Numbers go in through one little-endian helper, which keeps the bytes
 * the same on any host.
 */
#include "writers/MatWriter.h"

namespace {

// Overwrites four bytes in place, low byte first, and grows the string with zeros when the field
// would pass its end. Putting 0x32 at 4 gives 32 00 00 00 in bytes 4 to 7.
void PutInt32(std::string& out, std::size_t at, std::uint32_t value) {
  if (out.size() < at + 4) out.resize(at + 4, '\0');
  for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string Header(std::uint32_t type, std::uint32_t records) {
  std::string out(76, '\0');
  out.replace(0, 4, "MAT ");
  PutInt32(out, 4, 0x32);  // version, as the game writes it
  PutInt32(out, 8, type);
  PutInt32(out, 12, records);
  return out;
}

// Keeps the low `count` bytes and drops the rest: 0x12345 with a count of 2 gives 45 23. The count
// must not exceed 4, since a shift by 32 or more is undefined.
std::string Bytes(std::uint32_t value, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

}  // namespace

std::string BuildColourMat(std::uint32_t fill) {
  std::string out = Header(0, 1);
  out.resize(76 + 24, '\0');
  PutInt32(out, 76 + 4, fill);
  return out;
}

// Writes all the records first, then a single 24-byte image header and the pixels. The pixels are
// not measured against the two size fields, so the caller decides whether they agree.
std::string BuildTextureMat(std::uint32_t widthField, std::uint32_t heightField, const std::string& pixels,
                            std::uint32_t records, std::uint32_t type) {
  std::string out = Header(type, records);
  for (std::uint32_t r = 0; r < records; ++r) {
    const std::size_t at = out.size();
    out.resize(at + 40, '\0');
    PutInt32(out, at, 8);  // a texture's record
  }
  const std::size_t header = out.size();
  out.resize(header + 24, '\0');
  PutInt32(out, header, widthField);
  PutInt32(out, header + 4, heightField);
  return out + pixels;
}

MatFormat IndexedMatFormat() { return MatFormat{}; }

// Each loss is 8 less the channel's bits: 5 bits of red lose 3, 6 of green lose 2.
MatFormat Rgb565MatFormat() { return {1, 16, 5, 6, 5, 11, 5, 0, 3, 2, 3, 0, 0, 0}; }

MatFormat Argb1555MatFormat() { return {2, 16, 5, 5, 5, 10, 5, 0, 3, 3, 3, 1, 15, 7}; }

MatFormat Rgb888MatFormat() { return {1, 24, 8, 8, 8, 16, 8, 0, 0, 0, 0, 0, 0, 0}; }

MatFormat Argb8888MatFormat() { return {2, 32, 8, 8, 8, 16, 8, 0, 0, 0, 0, 8, 24, 0}; }

std::string BuildMat(const MatTexture& texture) {
  std::string out = Header(texture.Type, static_cast<std::uint32_t>(texture.Records.size()));
  PutInt32(out, 16, static_cast<std::uint32_t>(texture.Cels.size()));
  const MatFormat& f = texture.Format;
  const std::uint32_t fields[] = {f.Mode,     f.BitsPerPixel, f.RedBits,   f.GreenBits, f.BlueBits,
                                  f.RedShift, f.GreenShift,   f.BlueShift, f.RedLoss,   f.GreenLoss,
                                  f.BlueLoss, f.AlphaBits,    f.AlphaShift, f.AlphaLoss};
  // Fourteen fields of four bytes from offset 20 end at 76, exactly where the first record starts.
  for (std::size_t i = 0; i < 14; ++i) PutInt32(out, 20 + 4 * i, fields[i]);
  for (std::size_t r = 0; r < texture.Records.size(); ++r) {
    const std::size_t at = out.size();
    // Bit 8 of the record's type picks the longer 40-byte form. The zero fill leaves the fields
    // not set below at 0.
    out.resize(at + ((texture.Records[r] & 8) != 0 ? 40 : 24), '\0');
    PutInt32(out, at, texture.Records[r]);
    PutInt32(out, at + 4, static_cast<std::uint32_t>(r));  // a colour's index; unused in a texture's
  }
  for (const MatCel& cel : texture.Cels) {
    const std::size_t at = out.size();
    out.resize(at + 24, '\0');
    PutInt32(out, at, cel.Width);
    PutInt32(out, at + 4, cel.Height);
    PutInt32(out, at + 8, cel.Transparent);
    // The count comes from the list itself, so it matches the mips appended straight after this
    // header.
    PutInt32(out, at + 20, static_cast<std::uint32_t>(cel.Mips.size()));
    for (const std::string& mip : cel.Mips) out += mip;
  }
  return out + texture.Palette;
}

std::string MatPixel16(std::uint32_t value) { return Bytes(value, 2); }
std::string MatPixel24(std::uint32_t value) { return Bytes(value, 3); }
std::string MatPixel32(std::uint32_t value) { return Bytes(value, 4); }
