#include "writers/GobWriter.h"

#include <fstream>
#include <stdexcept>

namespace {

constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kEntrySize = 136;
constexpr std::size_t kNameSize = 128;

void AppendInt32(std::string& out, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((v >> shift) & 0xFF);
}

}  // namespace

std::int32_t GobMemberOffset(const std::vector<GobMember>& members, std::size_t i) {
  std::size_t offset = kHeaderSize + kEntrySize * members.size();
  for (std::size_t k = 0; k < i; ++k) offset += members[k].Bytes.size();
  return static_cast<std::int32_t>(offset);
}

std::string BuildGob(const std::vector<GobMember>& members, const GobOptions& options) {
  std::string out = options.Signature.substr(0, 4);
  out.resize(4, '\0');
  AppendInt32(out, 0x14);  // the two unused header fields
  AppendInt32(out, 0x0C);
  AppendInt32(out, options.Count.value_or(static_cast<std::int32_t>(members.size())));
  for (std::size_t i = 0; i < members.size(); ++i) {
    AppendInt32(out, GobMemberOffset(members, i));
    AppendInt32(out, static_cast<std::int32_t>(members[i].Bytes.size()));
    std::string name = members[i].Name.substr(0, kNameSize);
    name.resize(kNameSize, '\0');
    out += name;
  }
  for (const GobMember& m : members) out += m.Bytes;
  out += options.Trailer;
  if (options.TruncateAt && *options.TruncateAt < out.size()) out.resize(*options.TruncateAt);
  return out;
}

void WriteBytesToFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}
