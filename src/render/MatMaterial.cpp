#include "render/MatMaterial.h"

#include "core/LittleEndian.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// MAT layout, numbers little-endian:
//
//   0    "MAT "           magic
//   8    type             0: a colour material, anything else: textures
//   12   record count n
//   76   colour:  the first colour record (24 bytes); its field at +4,
//                 low byte, is the fill index
//   76   texture: n records of 40 bytes, then the first texture header
//                 (24 bytes: width at +0, height at +4, low 16 bits of each),
//                 then the first image, height rows of width bytes
constexpr std::int32_t kHeaderSize = 76;
constexpr std::int32_t kTypeOffset = 8;
constexpr std::int32_t kRecordCountOffset = 12;
constexpr std::int32_t kRecordSize = 40;
constexpr std::int32_t kColourRecordSize = 24;
constexpr std::int32_t kFillOffset = 4;
constexpr std::int32_t kTextureHeaderSize = 24;
constexpr std::uint16_t kColourSide = 64;

}  // namespace

TMAT::TMAT(TFilePtr file) : file_(std::move(file)) {
  std::uint8_t header[kHeaderSize] = {};
  ReadWithin(header, kHeaderSize);
  if (std::memcmp(header, "MAT ", 4) != 0) throw Exception("Not a MAT file");

  if (ReadLittleEndian32(header + kTypeOffset) == 0) {
    colour_ = true;
    std::uint8_t record[kColourRecordSize] = {};
    ReadWithin(record, kColourRecordSize);
    Info.Width = kColourSide;
    Info.Height = kColourSide;
    fill_ = static_cast<std::uint8_t>(ReadLittleEndian32(record + kFillOffset) & 0xFF);
    return;
  }

  // The first texture header follows the n records. A header beyond the end
  // of the material reads as zeros: an image of no pixels.
  const std::int64_t records = ReadLittleEndian32(header + kRecordCountOffset);
  const std::int64_t at = kHeaderSize + kRecordSize * records;
  std::uint8_t texture[kTextureHeaderSize] = {};
  if (at <= file_->GetSize()) {
    file_->Seek(static_cast<std::int32_t>(at));
    ReadWithin(texture, kTextureHeaderSize);
  }
  Info.Width = static_cast<std::uint16_t>(ReadLittleEndian32(texture) & 0xFFFF);
  Info.Height = static_cast<std::uint16_t>(ReadLittleEndian32(texture + 4) & 0xFFFF);

  // The image is whole when its last byte is the material's. Rows are then
  // read from the image's start, where the header left the file.
  const std::int64_t pixels = std::int64_t{Info.Width} * Info.Height;
  if (pixels > 0) {
    const std::int64_t imageAt = at + kTextureHeaderSize;
    wholeImage_ = HoldsByteAt(imageAt + pixels - 1);
    if (imageAt <= file_->GetSize()) file_->Seek(static_cast<std::int32_t>(imageAt));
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
    ReadWithin(buffer, Info.Width);
  }
}

void TMAT::ReadRows(std::uint8_t* buffer, std::int32_t count) {
  const std::size_t bytes = static_cast<std::size_t>(Info.Width) * static_cast<std::size_t>(std::max(count, 0));
  if (colour_) {
    std::memset(buffer, fill_, bytes);
  } else {
    // Width x count stays below 2^31 for the images anyone reads this way
    // (textures are capped far lower); larger requests go a row at a time.
    if (bytes > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
      TImageSource::ReadRows(buffer, count);
      return;
    }
    ReadWithin(buffer, static_cast<std::int32_t>(bytes));
  }
}
