#pragma once
// MAT materials: a plain colour (a palette index) or textures of palette
// indices or of colours, read as sources of images handed out row by row.
// Only the first image of a texture is read.

#include <cstddef>
#include <cstdint>

#include "core/PaletteType.h"
#include "files/Files.h"
#include "render/MatColourFormat.h"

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


class TMAT : public TImageSource {
 public:
  // Takes over `file` (standing at its start), reads the header and the
  // description of the first image. Raises "Not a MAT file" when the file is
  // not one, and the reason (MatPixelLayout) when its first image has pixels
  // in a colour format that cannot be decoded; the file is closed in every
  // case when the TMAT goes.
  explicit TMAT(TFilePtr file);

  // A colour material gives 64 x 64 pixels of its fill index. A texture's
  // rows are its stored bytes, RowBytes() a row: palette indices, or
  // Layout().BytesPerPixel bytes a pixel in another format.
  void ReadRow(std::uint8_t* buffer) override;
  // One read for all the rows: a texture's image comes from its file in one
  // piece instead of a read (and, in an archive, a seek) a row.
  void ReadRows(std::uint8_t* buffer, std::int32_t count) override;

  bool IsColour() const { return colour_; }
  std::uint8_t FillIndex() const { return fill_; }
  // The header's colour format, as stored.
  const TMatColourFormat& Format() const { return format_; }
  // How the first image's pixels are read (palette indices for a colour
  // material and for an image of no pixels).
  const TMatPixelLayout& Layout() const { return layout_; }
  bool IsIndexed() const { return layout_.Indexed; }
  std::size_t RowBytes() const { return std::size_t{Info.Width} * layout_.BytesPerPixel; }
  // The first cel's transparent flag (bit 0 of its third field).
  bool TransparentCel() const { return transparent_; }
  // Whether the material stores a palette of its own after its cels (types 1
  // and 3), which colours its palette indices instead of the one handed to
  // the texture; and whether all 768 bytes of it are there. Read only for
  // an indexed texture.
  bool HasOwnPalette() const { return ownPalette_; }
  bool HoldsWholePalette() const { return wholePalette_; }
  const TPalette& OwnPalette() const { return palette_; }
  // Whether the material holds every byte of its first image (a colour
  // material always does). The rows read as zeros past the material's end,
  // but whoever reads the image whole must not trust a size that its bytes
  // do not back: a few bytes can claim 65535 x 65535 pixels.
  bool HoldsWholeImage() const { return wholeImage_; }

 private:
  // Reads up to count bytes; what the material itself does not hold (past
  // the end of the file or of its archive member) reads as zero bytes.
  void ReadWithin(void* buffer, std::int32_t count);
  // Reads count bytes at `position`; false unless the material holds them all.
  bool ReadExactlyAt(std::int64_t position, void* buffer, std::int32_t count);
  // Where the first cel's header starts: after the records, each 24 bytes
  // and 16 more for a texture's (flag 8 in its type). -1 when the records run
  // past the material's end.
  std::int64_t FirstCelAt(std::uint32_t records);
  // Reads the palette stored after the material's cels, the first at `celAt`.
  void ReadOwnPalette(std::int64_t celAt, std::uint32_t cels);
  // Whether the byte at `position` of the material can be read: inside the
  // size the file reports, and there in fact.
  bool HoldsByteAt(std::int64_t position);

  TFilePtr file_;
  bool colour_ = false;
  bool wholeImage_ = true;
  std::uint8_t fill_ = 0;
  TMatColourFormat format_;
  TMatPixelLayout layout_;
  bool transparent_ = false;
  bool ownPalette_ = false;
  bool wholePalette_ = false;
  TPalette palette_{};
};
