// Replays the kept fuzz inputs, REGRESSIONS/TARGET/*, through the fuzz
// targets' own entry points, built here with the preset's compiler instead of
// libFuzzer: an ordinary test, so that every preset (the sanitizer build and
// the Windows builds under Wine too) checks that no input that once failed a
// reader fails it again. A target that fails ends the program (an abort, or
// a sanitizer's report); a folder without files, or a target without a
// folder, has nothing to replay.
//
// usage: fuzz_regressions REGRESSIONS
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzEntries.h"

namespace {

std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_regressions REGRESSIONS\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  if (!std::filesystem::is_directory(root)) {
    std::fprintf(stderr, "fuzz_regressions: no folder %s\n", argv[1]);
    return 2;
  }
  int replayed = 0;
  for (const TFuzzEntry& entry : FuzzEntries) {
    const std::filesystem::path folder = root / entry.Name;
    if (!std::filesystem::is_directory(folder)) continue;
    std::vector<std::filesystem::path> inputs;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
      if (item.is_regular_file()) inputs.push_back(item.path());
    }
    std::sort(inputs.begin(), inputs.end());
    for (const auto& input : inputs) {
      std::printf("%s: %s\n", entry.Name, input.filename().string().c_str());
      std::fflush(stdout);
      const std::vector<std::uint8_t> bytes = FileBytes(input);
      entry.TestOneInput(bytes.data(), bytes.size());
      ++replayed;
    }
  }
  std::printf("fuzz_regressions: %d kept inputs replayed\n", replayed);
  return 0;
}
