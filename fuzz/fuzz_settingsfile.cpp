// The Linux build's settings file (settings.ini) as the settings store reads
// and rewrites it. Every input is a file someone may have left there: each
// setting reads from it, then one is written. What was written reads back
// unchanged, the other settings read as they did, and writing the same
// value again leaves the file as it was.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzInput.h"
#include "platform/posix/FileSettingsStore.h"

namespace {

const char* const kNames[] = {"JK_DIR", "CHARACTER", "ANIMATION", "TOUR", "OTHER"};

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = WriteInputFile(data, size, "-settings.ini");
  TFileSettingsStore store(path);
  std::string before[std::size(kNames)];
  for (std::size_t i = 0; i < std::size(kNames); ++i) Check(store.ReadString(kNames[i], before[i]));

  // The value: the input's first bytes, whatever they are.
  const std::string value(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 300));
  Check(DecodeSettingValue(EncodeSettingValue(value)) == value);
  Check(store.WriteString("JK_DIR", value));
  const std::string written = FileBytes(path);
  for (std::size_t i = 0; i < std::size(kNames); ++i) {
    std::string now = "stale";
    Check(store.ReadString(kNames[i], now));
    Check(now == (i == 0 ? value : before[i]));
  }
  Check(store.WriteString("JK_DIR", value));
  Check(FileBytes(path) == written);
  return 0;
}
