#include "level/Colormap.h"

#include <cstring>
#include <exception>
#include <string>

#include "core/Errors.h"
#include "core/LittleEndian.h"
#include "files/ResourceLookup.h"

namespace {

// CMP layout, numbers little-endian:
//
//   0x0000  "CMP "         magic
//   0x0004  version
//   0x0008  flags          bit 0: the transparency tables follow
//   0x000C  tint           red, green, blue: three 32-bit floats
//   0x0040  palette        256 x red, green, blue
//   0x0340  light levels   64 x 256 palette indices, level 63 full light
//   0x4340  transparency   256 x 256 palette indices, when flagged
constexpr std::int32_t kHeaderSize = 0x40;
constexpr std::int32_t kVersionOffset = 0x04;
constexpr std::int32_t kFlagsOffset = 0x08;
constexpr std::int32_t kTintOffset = 0x0C;
constexpr std::int32_t kPaletteAt = kHeaderSize;
constexpr std::int32_t kLightLevelsAt = kPaletteAt + static_cast<std::int32_t>(std::tuple_size_v<TPalette>);
constexpr std::int32_t kLightLevelsSize = static_cast<std::int32_t>(TColormap::kLightLevels * TColormap::kColours);
constexpr std::int32_t kTransparencyAt = kLightLevelsAt + kLightLevelsSize;
constexpr std::int32_t kTransparencySize =
    static_cast<std::int32_t>(TColormap::kTransparencyTables * TColormap::kColours);
static_assert(kLightLevelsAt == 0x340 && kTransparencyAt == 0x4340);

float FloatFromBits(std::uint32_t bits) {
  float value = 0;
  static_assert(sizeof value == sizeof bits);
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The colormap's own bytes: an archive member reads on into what follows
// it, and its directory may claim more than the archive holds, so a part is
// only there when the size says so and its last byte can be read too. That
// is known before anything is allocated for it.
class TColormapFile {
 public:
  explicit TColormapFile(TFile& file) : file_(file) {}

  // Reads up to `count` bytes from `at` that lie inside the file; how many.
  std::int32_t ReadAt(std::int32_t at, void* buffer, std::int32_t count) {
    const std::int32_t size = file_.GetSize();
    if (at >= size) return 0;
    if (count > size - at) count = size - at;
    file_.Seek(at);
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    std::int32_t done = 0;
    while (done < count) {
      const std::int32_t n = file_.Read(bytes + done, count - done);
      if (n <= 0) break;
      done += n;
    }
    return done;
  }

  // Whether the bytes at .. at + count - 1 are all the file's.
  bool Holds(std::int32_t at, std::int32_t count) {
    if (count > file_.GetSize() - at) return false;
    std::uint8_t last = 0;
    try {
      return ReadAt(at + count - 1, &last, 1) == 1;
    } catch (const Exception&) {
      return false;  // a member whose directory entry reaches past where a file can
    }
  }

  // A part the file holds whole, or nothing.
  bool ReadPart(std::int32_t at, std::vector<std::uint8_t>& part, std::int32_t count) {
    if (!Holds(at, count)) return false;
    part.resize(static_cast<std::size_t>(count));
    return ReadAt(at, part.data(), count) == count;
  }

 private:
  TFile& file_;
};

}  // namespace

TColormap::TColormap(TFilePtr file) : Name(file->GetFullName()) {
  TColormapFile bytes(*file);
  std::uint8_t header[kHeaderSize] = {};
  const std::int32_t headerRead = bytes.ReadAt(0, header, kHeaderSize);
  if (headerRead < 4 || std::memcmp(header, "CMP ", 4) != 0) throw Exception(Name + " is not a CMP file");
  if (headerRead < kHeaderSize || !bytes.Holds(kPaletteAt, static_cast<std::int32_t>(Palette.size())) ||
      bytes.ReadAt(kPaletteAt, Palette.data(), static_cast<std::int32_t>(Palette.size())) !=
          static_cast<std::int32_t>(Palette.size())) {
    throw Exception("The palette of " + Name + " is cut short");
  }
  Version = ReadLittleEndian32(header + kVersionOffset);
  Flags = ReadLittleEndian32(header + kFlagsOffset);
  for (std::size_t i = 0; i < Tint.size(); ++i) {
    Tint[i] = FloatFromBits(ReadLittleEndian32(header + kTintOffset + 4 * i));
  }

  // The game reads the light levels of every colormap and draws through
  // them: a colormap without them all is refused, not filled in.
  if (!bytes.ReadPart(kLightLevelsAt, lightLevels_, kLightLevelsSize)) {
    throw Exception("The light levels of " + Name + " are cut short");
  }
  if ((Flags & kTransparencyFlag) != 0 && !bytes.ReadPart(kTransparencyAt, transparency_, kTransparencySize)) {
    throw Exception("The transparency tables of " + Name + " are cut short");
  }
}

const std::uint8_t* TColormap::LightLevel(std::size_t level) const {
  if (level >= kLightLevels) throw EListError("Light level is out of bounds: " + std::to_string(level));
  return lightLevels_.data() + level * kColours;
}

const std::uint8_t* TColormap::TransparencyTable(std::size_t table) const {
  if (table >= kTransparencyTables || transparency_.empty()) {
    throw EListError("Transparency table is out of bounds: " + std::to_string(table));
  }
  return transparency_.data() + table * kColours;
}

TColormap ReadColormap(const TResourcePaths& paths, const std::string& name) {
  return TColormap(OpenNamedResource(paths, name));
}

std::optional<TPalette> LevelPalette(const std::vector<std::string>& colormaps, const TResourcePaths& paths) {
  if (colormaps.empty()) return std::nullopt;
  try {
    return ReadColormap(paths, colormaps.front()).Palette;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}
