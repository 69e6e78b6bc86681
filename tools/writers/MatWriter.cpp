#include "writers/MatWriter.h"

namespace {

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

}  // namespace

std::string BuildColourMat(std::uint32_t fill) {
  std::string out = Header(0, 1);
  out.resize(76 + 24, '\0');
  PutInt32(out, 76 + 4, fill);
  return out;
}

std::string BuildTextureMat(std::uint32_t widthField, std::uint32_t heightField, const std::string& pixels,
                            std::uint32_t records, std::uint32_t type) {
  std::string out = Header(type, records);
  out.resize(76 + 40 * static_cast<std::size_t>(records), '\0');
  const std::size_t header = out.size();
  out.resize(header + 24, '\0');
  PutInt32(out, header, widthField);
  PutInt32(out, header + 4, heightField);
  return out + pixels;
}
