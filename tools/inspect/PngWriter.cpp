#include "PngWriter.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>

#include "core/Errors.h"
#include "platform/FileSystem.h"

namespace {

// Where the encoded bytes go, piece after piece.
using TPngOutput = std::function<void(const std::string& bytes)>;

// A stored deflate block holds at most this many bytes.
constexpr std::size_t kStoredBlockSize = 65535;

std::uint32_t UpdateCrc32(std::uint32_t crc, const std::string& bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = crc ^ 0xFFFFFFFFu;
  for (const char ch : bytes) c = table[(c ^ static_cast<std::uint8_t>(ch)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void PutBigEndian32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// One chunk: its length, then its type and data, which the CRC after them
// covers. The data may come in several pieces.
class TChunkWriter {
 public:
  TChunkWriter(const TPngOutput& output, const char* type, std::size_t length) : output_(output) {
    std::string start;
    PutBigEndian32(start, static_cast<std::uint32_t>(length));
    output_(start);
    Data(type);
  }
  void Data(const std::string& bytes) {
    crc_ = UpdateCrc32(crc_, bytes);
    output_(bytes);
  }
  void End() {
    std::string crc;
    PutBigEndian32(crc, crc_);
    output_(crc);
  }

 private:
  const TPngOutput& output_;
  std::uint32_t crc_ = 0;
};

// The image as the zlib stream carries it: each row after a filter byte of
// 0 (none), handed out a block's worth at a time.
class TFilteredRows {
 public:
  TFilteredRows(const std::uint8_t* rgb, std::size_t rowBytes) : rgb_(rgb), rowBytes_(rowBytes) {}

  void Take(std::size_t count, std::string& out) {
    out.clear();
    while (count > 0) {
      if (column_ == 0) {
        out += '\0';
        ++column_;
        --count;
      } else {
        const std::size_t n = std::min(count, rowBytes_ + 1 - column_);
        out.append(reinterpret_cast<const char*>(rgb_) + row_ * rowBytes_ + (column_ - 1), n);
        column_ += n;
        count -= n;
      }
      if (column_ == rowBytes_ + 1) {
        column_ = 0;
        ++row_;
      }
    }
  }

 private:
  const std::uint8_t* rgb_;
  std::size_t rowBytes_;
  std::size_t row_ = 0;
  std::size_t column_ = 0;  // 0: the filter byte; then 1 + the byte of the row
};

// The file: the signature, IHDR, the image data as a zlib stream of stored
// blocks, one IDAT chunk a block (a chunk's length must stay below 2^31,
// and the image may be larger), then IEND.
void EmitPng(std::uint32_t width, std::uint32_t height, const std::uint8_t* rgb, const TPngOutput& output) {
  output("\x89PNG\r\n\x1a\n");
  std::string header;
  PutBigEndian32(header, width);
  PutBigEndian32(header, height);
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
  TChunkWriter ihdr(output, "IHDR", header.size());
  ihdr.Data(header);
  ihdr.End();

  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  const std::uint64_t rawSize = std::uint64_t{height} * (rowBytes + 1);
  TFilteredRows rows(rgb, rowBytes);
  std::uint32_t a = 1, b = 0;  // Adler-32 of the filtered rows
  std::string block;
  std::uint64_t done = 0;
  do {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kStoredBlockSize, rawSize - done));
    const bool first = done == 0, last = done + n == rawSize;
    TChunkWriter idat(output, "IDAT", (first ? 2 : 0) + 5 + n + (last ? 4 : 0));
    std::string blockHeader = first ? "\x78\x01" : "";
    blockHeader += static_cast<char>(last ? 1 : 0);
    blockHeader += static_cast<char>(n & 0xFF);
    blockHeader += static_cast<char>(n >> 8);
    blockHeader += static_cast<char>(~n & 0xFF);
    blockHeader += static_cast<char>((~n >> 8) & 0xFF);
    idat.Data(blockHeader);
    rows.Take(n, block);
    for (const char ch : block) {
      a = (a + static_cast<std::uint8_t>(ch)) % 65521;
      b = (b + a) % 65521;
    }
    idat.Data(block);
    if (last) {
      std::string adler;
      PutBigEndian32(adler, b << 16 | a);
      idat.Data(adler);
    }
    idat.End();
    done += n;
  } while (done < rawSize);

  TChunkWriter iend(output, "IEND", 0);
  iend.End();
}

}  // namespace

void WritePng(const std::string& path, std::uint32_t width, std::uint32_t height, const std::uint8_t* rgb) {
  std::FILE* f = OpenFileForWriting(path);
  if (!f) throw Exception("Cannot write " + path);
  bool written = true;
  EmitPng(width, height, rgb, [&](const std::string& bytes) {
    written = written && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  });
  if (std::fclose(f) != 0 || !written) throw Exception("Cannot write " + path);
}
