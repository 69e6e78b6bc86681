// ScanLine on lines from outside, with the formats the readers use and one
// that has every conversion letter. The first byte picks the format; the
// rest is the line.
#include <string>
#include <string_view>

#include "core/TextScan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view line(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string s1, s2, s3, s4;
  std::int32_t d1 = 0, d2 = 0, d3 = 0, d4 = 0;
  std::uint32_t x1 = 0, u1 = 0;
  double f[9] = {};
  float l1 = 0, l2 = 0;
  char c1 = 0;
  std::uint8_t b1 = 0;
  switch (data[0] % 9) {
    case 0: ScanLine(line, "INSERT OFFSET  %f %f %f", {&f[0], &f[1], &f[2]}); break;
    case 1: ScanLine(line, "%s %f %f %f", {&s1, &f[0], &f[1], &f[2]}); break;
    case 2: ScanLine(line, "%s %l %l", {&s1, &l1, &l2}); break;
    case 3:
      ScanLine(line, "%s %s %s %d %d %d %d %s %f %f %f %f %f %f %f %f %f %s",
               {&s1, &s2, &s3, &d1, &d2, &d3, &d4, &s4, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &f[7],
                &f[8], &s1});
      break;
    case 4: ScanLine(line, "MATERIALS %d", {&d1}); break;
    case 5: ScanLine(line, "%f %d", {&f[0], &d1}); break;
    case 6: ScanLine(line, "MESH NAME %s", {&s1}); break;
    case 7: ScanLine(line, "%s %d %x %f %f %f %f %f %f", {&s1, &d1, &x1, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5]}); break;
    default: ScanLine(line, "%b %c %d %f %l %s %u %x", {&b1, &c1, &d1, &f[0], &l1, &s1, &u1, &x1}); break;
  }
  return 0;
}
