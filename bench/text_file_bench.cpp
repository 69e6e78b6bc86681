// TTextFile::ReadLine over a large text in the shape of a 3DO model's vertex
// lines, next to a baseline that only counts the line feeds of the same bytes
// with memchr, read through the same file object in blocks of the same size.
// Both report lines per second (items_per_second); their ratio is what the
// line reader costs beyond reading the bytes.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files/Files.h"
#include "ScratchFolder.h"
#include "writers/GobWriter.h"

namespace {

constexpr std::size_t kTextBytes = 50u * 1024 * 1024;

// About 40 characters a line, as "VERTICES" sections write them.
std::string VertexLines(std::size_t bytes) {
  std::string text;
  text.reserve(bytes + 64);
  char line[64];
  for (int i = 0; text.size() < bytes; ++i) {
    const int n = std::snprintf(line, sizeof line, "%5d: %10.6f %10.6f %10.6f\n", i % 100000, (i % 977) * 0.013 - 6.0,
                                (i % 613) * -0.021 + 3.5, (i % 389) * 0.0071);
    text.append(line, static_cast<std::size_t>(n));
  }
  return text;
}

struct TTextFixture {
  ScratchFolder folder;
  std::string path = folder.Path("vertices.txt");
  std::size_t size = 0;
  std::int64_t lines = 0;

  TTextFixture() {
    const std::string text = VertexLines(kTextBytes);
    WriteBytesToFile(path, text);
    size = text.size();
    for (char c : text) lines += c == '\n';
  }
};

const TTextFixture& Text() {
  static const TTextFixture fixture;
  return fixture;
}

void BM_TTextFileReadLine(benchmark::State& state) {
  const TTextFixture& fixture = Text();
  std::int64_t lines = 0;
  for (auto _ : state) {
    TTextFile text(TFilePtr(new TDiskFile(fixture.path)));
    while (!text.AtEnd()) {
      std::string line = text.ReadLine();
      benchmark::DoNotOptimize(line.data());
    }
    lines += text.LineNumber;
  }
  state.SetItemsProcessed(lines);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(fixture.size));
}
BENCHMARK(BM_TTextFileReadLine)->Unit(benchmark::kMillisecond);

// The same with one string whose storage every line reuses, as the model and
// animation readers read.
void BM_TTextFileReadLineReuse(benchmark::State& state) {
  const TTextFixture& fixture = Text();
  std::int64_t lines = 0;
  std::string line;
  for (auto _ : state) {
    TTextFile text(TFilePtr(new TDiskFile(fixture.path)));
    while (!text.AtEnd()) {
      text.ReadLine(line);
      benchmark::DoNotOptimize(line.data());
    }
    lines += text.LineNumber;
  }
  state.SetItemsProcessed(lines);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(fixture.size));
}
BENCHMARK(BM_TTextFileReadLineReuse)->Unit(benchmark::kMillisecond);

void BM_MemchrLineFeeds(benchmark::State& state) {
  const TTextFixture& fixture = Text();
  std::vector<char> block(TTextFile::kBlockSize);
  std::int64_t lines = 0;
  for (auto _ : state) {
    TFilePtr file(new TDiskFile(fixture.path));
    std::int32_t got = 0;
    while ((got = file->Read(block.data(), static_cast<std::int32_t>(block.size()))) > 0) {
      const char* p = block.data();
      const char* end = p + got;
      while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) != nullptr) {
        ++lines;
        ++p;
      }
    }
  }
  if (lines != fixture.lines * static_cast<std::int64_t>(state.iterations())) state.SkipWithError("line count differs");
  state.SetItemsProcessed(lines);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(fixture.size));
}
BENCHMARK(BM_MemchrLineFeeds)->Unit(benchmark::kMillisecond);

}  // namespace
