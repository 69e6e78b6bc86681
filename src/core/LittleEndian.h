#pragma once
// The game's binary formats store their numbers little-endian; fields are
// read through this one helper, never by casting a struct in host order.

#include <cstdint>

inline std::uint32_t ReadLittleEndian32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
