#include "render/MatMaterial.h"

#include "core/LittleEndian.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// MAT layout, numbers little-endian:
//
//   0    "MAT "           magic
//   8    type             0: a colour material, anything else: textures (1 and
//                         3: followed by a palette of their own)
//   12   record count n
//   16   cel count
//   20   colour format    14 fields (MatColourFormat.h)
//   76   colour:  the first colour record (24 bytes); its field at +4,
//                 low byte, is the fill index
//   76   texture: n records of 24 bytes, 16 more for each whose type (its
//                 first field) has the flag 8, as a texture's record has; then
//                 each cel: a header (24 bytes: width at +0, height at +4,
//                 low 16 bits of each; the transparent flag at +8, bit 0; the
//                 mip count at +20) and its images, the first width x height
//                 pixels, each next one half as wide and half as high; then,
//                 for types 1 and 3, a palette of 768 bytes
constexpr std::int32_t kHeaderSize = 76;
constexpr std::int32_t kTypeOffset = 8;
constexpr std::int32_t kRecordCountOffset = 12;
constexpr std::int32_t kCelCountOffset = 16;
constexpr std::int32_t kColourFormatOffset = 20;
constexpr std::int32_t kRecordSize = 24;
constexpr std::int32_t kTextureRecordExtra = 16;
constexpr std::uint32_t kTextureRecordBit = 8;
constexpr std::int32_t kColourRecordSize = 24;
constexpr std::int32_t kFillOffset = 4;
constexpr std::int32_t kCelHeaderSize = 24;
constexpr std::int32_t kTransparentOffset = 8;
constexpr std::int32_t kMipCountOffset = 20;
constexpr std::int32_t kPaletteSize = 768;
constexpr std::uint16_t kColourSide = 64;

bool StoresOwnPalette(std::uint32_t type) { return type == 1 || type == 3; }

}  // namespace

TMAT::TMAT(TFilePtr file) : file_(std::move(file)) {
  std::uint8_t header[kHeaderSize] = {};
  ReadWithin(header, kHeaderSize);
  if (std::memcmp(header, "MAT ", 4) != 0) throw Exception("Not a MAT file");
  format_ = ReadMatColourFormat(header + kColourFormatOffset);

  const std::uint32_t type = ReadLittleEndian32(header + kTypeOffset);
  if (type == 0) {
    colour_ = true;
    std::uint8_t record[kColourRecordSize] = {};
    ReadWithin(record, kColourRecordSize);
    Info.Width = kColourSide;
    Info.Height = kColourSide;
    fill_ = static_cast<std::uint8_t>(ReadLittleEndian32(record + kFillOffset) & 0xFF);
    return;
  }

  // The first cel's header follows the records. A header beyond the end of
  // the material reads as zeros: an image of no pixels.
  const std::int64_t at = FirstCelAt(ReadLittleEndian32(header + kRecordCountOffset));
  std::uint8_t cel[kCelHeaderSize] = {};
  if (at >= 0 && at <= file_->GetSize()) {
    file_->Seek(static_cast<std::int32_t>(at));
    ReadWithin(cel, kCelHeaderSize);
  }
  Info.Width = static_cast<std::uint16_t>(ReadLittleEndian32(cel) & 0xFFFF);
  Info.Height = static_cast<std::uint16_t>(ReadLittleEndian32(cel + 4) & 0xFFFF);
  transparent_ = (ReadLittleEndian32(cel + kTransparentOffset) & 1) != 0;

  // The image is whole when its last byte is the material's. Rows are then
  // read from the image's start, where the header left the file.
  const std::int64_t pixels = std::int64_t{Info.Width} * Info.Height;
  if (pixels > 0) {
    layout_ = MatPixelLayout(format_, transparent_);
    const std::int64_t imageAt = at + kCelHeaderSize;
    wholeImage_ = HoldsByteAt(imageAt + pixels * layout_.BytesPerPixel - 1);
    if (layout_.Indexed && StoresOwnPalette(type)) {
      ownPalette_ = true;
      ReadOwnPalette(at, ReadLittleEndian32(header + kCelCountOffset));
    }
    if (imageAt <= file_->GetSize()) file_->Seek(static_cast<std::int32_t>(imageAt));
  }
}

std::int64_t TMAT::FirstCelAt(std::uint32_t records) {
  // Every record has its first 24 bytes: a count that cannot fit is not
  // walked record by record.
  if (kHeaderSize + std::int64_t{kRecordSize} * records > file_->GetSize()) return -1;
  std::int64_t at = kHeaderSize;
  for (std::uint32_t r = 0; r < records; ++r) {
    std::uint8_t record[kRecordSize];
    if (!ReadExactlyAt(at, record, kRecordSize)) return -1;
    at += kRecordSize + ((ReadLittleEndian32(record) & kTextureRecordBit) != 0 ? kTextureRecordExtra : 0);
  }
  return at <= file_->GetSize() ? at : -1;
}

void TMAT::ReadOwnPalette(std::int64_t celAt, std::uint32_t cels) {
  // Every cel is passed over by its size: its header, then each image, half
  // as wide and high as the one before, at the first image's pixel size. A
  // texture has at least the cel drawn, and a cel at least the image drawn,
  // whatever the counts say (the first image has always been read so).
  std::int64_t at = celAt;
  for (std::uint32_t c = 0; c < std::max<std::uint32_t>(cels, 1); ++c) {
    std::uint8_t cel[kCelHeaderSize];
    if (!ReadExactlyAt(at, cel, kCelHeaderSize)) return;
    std::int64_t width = ReadLittleEndian32(cel) & 0xFFFF, height = ReadLittleEndian32(cel + 4) & 0xFFFF;
    const std::uint32_t mips = std::max<std::uint32_t>(ReadLittleEndian32(cel + kMipCountOffset), 1);
    at += kCelHeaderSize;
    for (std::uint32_t m = 0; m < mips && width > 0 && height > 0; ++m, width >>= 1, height >>= 1) {
      at += width * height * layout_.BytesPerPixel;
    }
    if (at > file_->GetSize()) return;
  }
  wholePalette_ = ReadExactlyAt(at, palette_.data(), kPaletteSize);
}

bool TMAT::ReadExactlyAt(std::int64_t position, void* buffer, std::int32_t count) {
  if (position < 0 || position + count > file_->GetSize()) return false;
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  try {
    file_->Seek(static_cast<std::int32_t>(position));
    std::int32_t done = 0;
    while (done < count) {
      const std::int32_t n = file_->Read(bytes + done, count - done);
      if (n <= 0) return false;  // an archive member whose directory claims more than the archive holds
      done += n;
    }
    return true;
  } catch (const Exception&) {
    return false;
  }
}

bool TMAT::HoldsByteAt(std::int64_t position) {
  // An archive member's size is only what its directory says: the byte is
  // read to know that the archive holds it too.
  if (position < 0 || position >= file_->GetSize()) return false;
  try {
    file_->Seek(static_cast<std::int32_t>(position));
    std::uint8_t byte = 0;
    return file_->Read(&byte, 1) == 1;
  } catch (const Exception&) {
    return false;  // a member whose directory entry reaches past where a file can
  }
}

void TMAT::ReadWithin(void* buffer, std::int32_t count) {
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  std::int32_t done = 0;
  // An archive member's file reads on into whatever follows the member; only
  // the bytes the member holds are the material's.
  const std::int32_t available = std::max<std::int32_t>(0, file_->GetSize() - file_->GetPos());
  const std::int32_t wanted = std::min(count, available);
  while (done < wanted) {
    const std::int32_t n = file_->Read(bytes + done, wanted - done);
    if (n <= 0) break;
    done += n;
  }
  std::memset(bytes + done, 0, static_cast<std::size_t>(count - done));
}

void TMAT::ReadRow(std::uint8_t* buffer) {
  if (colour_) {
    std::memset(buffer, fill_, Info.Width);
  } else {
    ReadWithin(buffer, static_cast<std::int32_t>(RowBytes()));
  }
}

void TMAT::ReadRows(std::uint8_t* buffer, std::int32_t count) {
  const std::size_t bytes = RowBytes() * static_cast<std::size_t>(std::max(count, 0));
  if (colour_) {
    std::memset(buffer, fill_, bytes);
  } else {
    // A row's bytes x count stays below 2^31 for the images anyone reads
    // this way (textures are capped far lower); larger requests go a row at
    // a time.
    if (bytes > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
      for (std::int32_t y = 0; y < count; ++y) ReadRow(buffer + static_cast<std::size_t>(y) * RowBytes());
      return;
    }
    ReadWithin(buffer, static_cast<std::int32_t>(bytes));
  }
}
