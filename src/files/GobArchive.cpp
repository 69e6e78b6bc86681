#include "files/GobArchive.h"

#include "core/LittleEndian.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// GOB 2.0 layout, all numbers 32-bit little-endian:
//
//   offset 0   "GOB "        signature
//   offset 4   (unused)
//   offset 8   (unused)
//   offset 12  entry count   signed; 0 or less means no entries
//   offset 16  entries, one after the other:
//
//     +0   data offset   from the start of the archive
//     +4   data size
//     +8   name          128 bytes, zero-terminated unless it fills them all
constexpr std::int32_t kHeaderSize = 16;
constexpr std::int32_t kCountOffset = 12;
constexpr std::int32_t kEntrySize = 136;
constexpr std::int32_t kNameOffset = 8;
constexpr std::int32_t kNameSize = 128;
constexpr char kSignature[] = "GOB ";
constexpr std::int64_t kEntriesARead = 256;

// The signed 32-bit field at p.
std::int32_t ReadInt32(const unsigned char* p) { return static_cast<std::int32_t>(ReadLittleEndian32(p)); }

// Reads up to count bytes, as many as the file still holds.
std::int32_t ReadFully(TFile& file, unsigned char* buffer, std::int32_t count) {
  std::int32_t done = 0;
  while (done < count) {
    const std::int32_t n = file.Read(buffer + done, count - done);
    if (n <= 0) break;
    done += n;
  }
  return done;
}

}  // namespace

TGOB2Directory::TGOB2Directory(const std::string& archivePath) : TContainerFile(archivePath) { Refresh(); }

void TGOB2Directory::Refresh() {
  Files.Clear();
  // The archive's time and size as they are before this reading: a change
  // made during it is seen by the next lookup, and one made before it is
  // not taken for a change again on every lookup after.
  ChangeControl.SetFile(archivePath_);
  TFilePtr archive(new TDiskFile(archivePath_));  // closed on every way out

  unsigned char header[kHeaderSize] = {};
  const std::int32_t headerBytes = ReadFully(*archive, header, kHeaderSize);
  const std::string signature(reinterpret_cast<const char*>(header), strnlen(reinterpret_cast<const char*>(header), 4));
  if (signature != kSignature) throw Exception(archivePath_ + " is not a GOB 2.0 file");
  if (headerBytes < kHeaderSize) return;  // no count to read: no entries

  // Only entries that lie wholly in the file are made: a count larger than
  // the file could hold (a damaged or hostile archive) must not make the
  // reader allocate or loop for entries that are not there.
  const std::int32_t count = ReadInt32(header + kCountOffset);
  const std::int64_t fitting = (static_cast<std::int64_t>(archive->GetSize()) - kHeaderSize) / kEntrySize;
  const std::int64_t entries = std::max<std::int64_t>(0, std::min<std::int64_t>(count, fitting));

  // A block of entries a read: the game's archive has thousands, and one
  // system call each was most of the time it took to open.
  std::vector<unsigned char> block(static_cast<std::size_t>(std::min<std::int64_t>(entries, kEntriesARead)) * kEntrySize);
  for (std::int64_t first = 0; first < entries; first += kEntriesARead) {
    const std::int64_t wanted = std::min<std::int64_t>(entries - first, kEntriesARead);
    const std::int32_t got = ReadFully(*archive, block.data(), static_cast<std::int32_t>(wanted * kEntrySize)) / kEntrySize;
    for (std::int32_t i = 0; i < got; ++i) {
      const unsigned char* entry = block.data() + static_cast<std::size_t>(i) * kEntrySize;
      const char* name = reinterpret_cast<const char*>(entry + kNameOffset);
      AddMember(std::string(name, strnlen(name, kNameSize)), ReadInt32(entry), ReadInt32(entry + 4));
    }
    if (got < wanted) break;
  }
}
