// T3DO::CreateFromFile on a 3DO of some 33 MB (400 meshes, 200,000 vertices
// and as many faces) and TKEYFile on a KEY of some 15 MB (72,000 entries),
// each next to a baseline that reads the same file through the same file
// object in blocks of the same size, splits it into lines and words, and
// converts with std::from_chars exactly the numbers the reader converts
// (the same words, as int, hex, float or double). Both report MB/s
// (bytes_per_second); the ratio is what the reader costs beyond finding and
// converting its numbers. Loading a model includes the pose it computes once
// at the end, through the tree of 400 nodes.
//
// BM_T3DOPeakMemory loads the model once and reports the process's peak
// resident memory during the load (VmHWM, reset just before) next to the
// resident memory before it.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "GameText.h"
#include "anim/KeyAnimation.h"
#include "core/Errors.h"
#include "files/Files.h"
#include "ScratchFolder.h"
#include "model/Model3do.h"
#include "writers/GobWriter.h"

namespace {

// A generated file in a folder of its own, written once and kept for all
// the benchmarks that read it.
struct TGeneratedFile {
  ScratchFolder folder;
  std::string path;
  std::int64_t size = 0;
  TGeneratedText counts;  // without the text, once written

  TGeneratedFile(const std::string& name, TGeneratedText generated) : path(folder.Path(name)) {
    WriteBytesToFile(path, generated.Text);
    size = static_cast<std::int64_t>(generated.Text.size());
    generated.Text = std::string();
    counts = std::move(generated);
  }
};

const TGeneratedFile& ModelFile() {
  static const TGeneratedFile file("big.3do", GenerateModelText(TModelShape{}));
  return file;
}

const TGeneratedFile& KeyFile() {
  static const TGeneratedFile file("big.key", GenerateKeyText(TKeyShape{}));
  return file;
}

// --- The baseline: words and std::from_chars --------------------------------

// The words of one line, cut at "#"; blanks are spaces, tabs and the CR of a
// CR LF line end. Words beyond the array are not looked at.
struct TWords {
  std::array<std::string_view, 24> word;
  int count = 0;
};

void SplitWords(std::string_view line, TWords& words) {
  words.count = 0;
  const std::size_t hash = line.find('#');
  if (hash != std::string_view::npos) line = line.substr(0, hash);
  std::size_t i = 0;
  while (i < line.size() && words.count < static_cast<int>(words.word.size())) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.word[static_cast<std::size_t>(words.count++)] = line.substr(start, i - start);
  }
}

// The converted values are summed, so that no conversion can be left out,
// and counted, so that the baseline can be checked against the file.
struct TConverted {
  std::int64_t numbers = 0;
  double sum = 0;

  void Int(std::string_view w) {  // a trailing comma (a corner's "v,") is not part of the number
    if (!w.empty() && w.back() == ',') w.remove_suffix(1);
    std::int32_t value = 0;
    std::from_chars(w.data(), w.data() + w.size(), value);
    sum += value;
    ++numbers;
  }
  void Hex(std::string_view w) {
    if (w.size() > 2 && (w[1] == 'x' || w[1] == 'X')) w.remove_prefix(2);
    std::uint32_t value = 0;
    std::from_chars(w.data(), w.data() + w.size(), value, 16);
    sum += value;
    ++numbers;
  }
  void Float(std::string_view w) {
    float value = 0;
    std::from_chars(w.data(), w.data() + w.size(), value);
    sum += value;
    ++numbers;
  }
  void Double(std::string_view w) {
    double value = 0;
    std::from_chars(w.data(), w.data() + w.size(), value);
    sum += value;
    ++numbers;
  }
};

bool IsRow(std::string_view firstWord) { return !firstWord.empty() && firstWord.back() == ':'; }

// Hands every complete line of the file to `line`, read through TDiskFile
// in blocks of the line reader's size.
template <typename LineFunction>
void ForEachLine(const std::string& path, LineFunction&& line) {
  TFilePtr file(new TDiskFile(path));
  std::vector<char> buffer(2 * TTextFile::kBlockSize + 1);
  std::size_t kept = 0;  // bytes of an unfinished line carried to the next block
  while (true) {
    if (kept + TTextFile::kBlockSize > buffer.size()) buffer.resize(2 * (kept + TTextFile::kBlockSize));
    const std::int32_t got = file->Read(buffer.data() + kept, TTextFile::kBlockSize);
    if (got <= 0) break;
    const std::size_t end = kept + static_cast<std::size_t>(got);
    std::size_t start = 0;
    for (const char* lf; (lf = static_cast<const char*>(std::memchr(buffer.data() + start, '\n', end - start)));) {
      const std::size_t stop = static_cast<std::size_t>(lf - buffer.data());
      line(std::string_view(buffer.data() + start, stop - start));
      start = stop + 1;
    }
    kept = end - start;
    std::memmove(buffer.data(), buffer.data() + start, kept);
  }
  if (kept > 0) line(std::string_view(buffer.data(), kept));
}

// The numbers of a 3DO as the model reader takes them: the counts of
// materials, geosets, meshes, vertices, texture vertices, faces and nodes;
// the insertion offset; per vertex x, y, z (double); per texture vertex u, v
// (float); per face material, type (hex), geo, light and tex modes,
// extra light (float), corner count and each corner's two indices; per node
// mesh, parent, child, sibling and nine doubles.
TConverted ConvertModelNumbers(const std::string& path) {
  enum class Rows { None, Vertices, TextureVertices, Faces, Nodes };
  TConverted c;
  TWords w;
  Rows rows = Rows::None;
  ForEachLine(path, [&](std::string_view line) {
    SplitWords(line, w);
    if (w.count == 0) return;
    const std::string_view first = w.word[0];
    if (IsRow(first)) {
      switch (rows) {
        case Rows::Vertices:
          for (int i = 1; i <= 3 && i < w.count; ++i) c.Double(w.word[i]);
          break;
        case Rows::TextureVertices:
          for (int i = 1; i <= 2 && i < w.count; ++i) c.Float(w.word[i]);
          break;
        case Rows::Faces:
          if (w.count < 8) break;
          c.Int(w.word[1]);
          c.Hex(w.word[2]);
          for (int i = 3; i <= 5; ++i) c.Int(w.word[i]);
          c.Float(w.word[6]);
          c.Int(w.word[7]);
          for (int i = 8; i < w.count; ++i) c.Int(w.word[i]);
          break;
        case Rows::Nodes:
          for (int i = 3; i <= 6 && i < w.count; ++i) c.Int(w.word[i]);
          for (int i = 8; i <= 16 && i < w.count; ++i) c.Double(w.word[i]);
          break;
        case Rows::None:
          break;
      }
      return;
    }
    const std::string_view last = w.word[static_cast<std::size_t>(w.count - 1)];
    if (first == "VERTICES") {
      c.Int(last);
      rows = Rows::Vertices;
    } else if (first == "TEXTURE") {
      c.Int(last);
      rows = Rows::TextureVertices;
    } else if (first == "FACES") {
      c.Int(last);
      rows = Rows::Faces;
    } else if (first == "HIERARCHY") {
      c.Int(last);
      rows = Rows::Nodes;
    } else if (first == "MATERIALS" || first == "GEOSETS" || first == "GEOSET" || first == "MESHES") {
      c.Int(last);
      rows = Rows::None;
    } else if (first == "INSERT") {
      for (int i = 2; i < w.count; ++i) c.Double(w.word[i]);
    } else {
      rows = Rows::None;  // normals, radii, mode lines, section lines: read past
    }
  });
  return c;
}

// The numbers of a KEY as the animation reader takes them: the five header
// values (two hex), the marker count and each marker's frame (double) and
// type, the track count, each track's entry count, and per entry its frame,
// flags (hex) and twelve doubles.
TConverted ConvertKeyNumbers(const std::string& path) {
  enum class Rows { None, Markers, Entries };
  TConverted c;
  TWords w;
  Rows rows = Rows::None;
  ForEachLine(path, [&](std::string_view line) {
    SplitWords(line, w);
    if (w.count == 0) return;
    const std::string_view first = w.word[0];
    const char lead = first[0];
    const bool numeric = (lead >= '0' && lead <= '9') || lead == '-' || lead == '.';
    if (rows == Rows::Entries && IsRow(first)) {
      if (w.count < 9) return;
      c.Int(w.word[1]);
      c.Hex(w.word[2]);
      for (int i = 3; i <= 8; ++i) c.Double(w.word[i]);
    } else if (rows == Rows::Entries && numeric) {
      for (int i = 0; i < 6 && i < w.count; ++i) c.Double(w.word[i]);
    } else if (rows == Rows::Markers && numeric) {
      if (w.count < 2) return;
      c.Double(w.word[0]);
      c.Int(w.word[1]);
    } else if (w.count >= 2 && (first == "FLAGS" || first == "TYPE")) {
      c.Hex(w.word[1]);
    } else if (w.count >= 2 && (first == "FRAMES" || first == "FPS" || first == "JOINTS" || first == "NODES")) {
      c.Int(w.word[1]);
    } else if (w.count >= 2 && first == "MARKERS") {
      c.Int(w.word[1]);
      rows = Rows::Markers;
    } else if (w.count >= 2 && first == "ENTRIES") {
      c.Int(w.word[1]);
      rows = Rows::Entries;
    } else if (first == "SECTION:") {
      rows = Rows::None;
    }
  });
  return c;
}

std::string CountMismatch(std::int64_t converted, std::int64_t expected) {
  return "converted " + std::to_string(converted) + " numbers, the reader converts " + std::to_string(expected);
}

// --- The readers -------------------------------------------------------------

std::int64_t ModelVertices(const T3DO& model) {
  std::int64_t vertices = 0;
  for (std::int32_t m = 0; m < model.Meshes.Count(); ++m) vertices += model.Meshes.GetItem(m)->Vertices().Count();
  return vertices;
}

std::int64_t ModelFaces(const T3DO& model) {
  std::int64_t faces = 0;
  for (std::int32_t m = 0; m < model.Meshes.Count(); ++m) faces += model.Meshes.GetItem(m)->Faces.Count();
  return faces;
}

// A reader that stopped early would look fast: its result is checked.
bool ModelIsComplete(const T3DO& model, const TGeneratedText& counts) {
  return ModelVertices(model) == counts.Vertices && ModelFaces(model) == counts.Faces &&
         model.Nodes.Count() == counts.Nodes;
}

void BM_T3DOCreateFromFile(benchmark::State& state) {
  const TGeneratedFile& file = ModelFile();
  for (auto _ : state) {
    std::unique_ptr<T3DO> model = T3DO::CreateFromFile(file.path, 0, TResourcePaths{});
    if (!ModelIsComplete(*model, file.counts)) {
      state.SkipWithError("the model was not read completely");
      break;
    }
    benchmark::DoNotOptimize(model.get());
  }
  state.SetBytesProcessed(state.iterations() * file.size);
  state.counters["file_MB"] = static_cast<double>(file.size) / 1e6;
}
// Several rounds: the first one also pays for taking fresh memory from the system.
BENCHMARK(BM_T3DOCreateFromFile)->Unit(benchmark::kMillisecond)->MinTime(3);

// The baseline of a reader: the same numbers of the same file converted with
// from_chars, checked against the count the generator wrote.
void RunFromCharsBaseline(benchmark::State& state, const TGeneratedFile& file,
                          TConverted (*convert)(const std::string& path)) {
  for (auto _ : state) {
    const TConverted c = convert(file.path);
    if (c.numbers != file.counts.Numbers) {
      state.SkipWithError(CountMismatch(c.numbers, file.counts.Numbers).c_str());
      break;
    }
    benchmark::DoNotOptimize(c.sum);
  }
  state.SetBytesProcessed(state.iterations() * file.size);
}

void BM_ModelNumbersFromChars(benchmark::State& state) { RunFromCharsBaseline(state, ModelFile(), ConvertModelNumbers); }
BENCHMARK(BM_ModelNumbersFromChars)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_TKEYFileLoad(benchmark::State& state) {
  const TGeneratedFile& file = KeyFile();
  for (auto _ : state) {
    const TKEYFile key(file.path, TResourcePaths{});
    std::int64_t entries = 0;
    for (std::int32_t t = 0; t < key.Nodes.Count(); ++t) entries += key.Nodes.GetItem(t)->Entries.Count();
    if (key.Nodes.Count() != file.counts.Nodes || entries != file.counts.Entries) {
      state.SkipWithError("the animation was not read completely");
      break;
    }
    benchmark::DoNotOptimize(&key);
  }
  state.SetBytesProcessed(state.iterations() * file.size);
  state.counters["file_MB"] = static_cast<double>(file.size) / 1e6;
}
BENCHMARK(BM_TKEYFileLoad)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_KeyNumbersFromChars(benchmark::State& state) { RunFromCharsBaseline(state, KeyFile(), ConvertKeyNumbers); }
BENCHMARK(BM_KeyNumbersFromChars)->Unit(benchmark::kMillisecond)->MinTime(3);

// --- Peak memory -------------------------------------------------------------

// A "VmXXX:  N kB" line of /proc/self/status, in bytes; -1 when absent.
double StatusBytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::size_t length = std::strlen(field);
  while (std::getline(status, line)) {
    if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':') {
      return std::stod(line.substr(length + 1)) * 1024.0;
    }
  }
  return -1;
}

// Resets VmHWM to the present resident size (Linux 4.0 and later), so that
// the peak of one load can be read apart from what ran before it.
bool ResetPeakResident() {
  std::FILE* clear = std::fopen("/proc/self/clear_refs", "w");
  if (clear == nullptr) return false;
  const bool written = std::fputs("5", clear) >= 0;
  return std::fclose(clear) == 0 && written;
}

void BM_T3DOPeakMemory(benchmark::State& state) {
  const TGeneratedFile& file = ModelFile();
  double before = 0, peak = 0, after = 0;
  bool reset = false;
  for (auto _ : state) {
    malloc_trim(0);  // what earlier benchmarks freed goes back to the system first
    before = StatusBytes("VmRSS");
    reset = ResetPeakResident();
    std::unique_ptr<T3DO> model = T3DO::CreateFromFile(file.path, 0, TResourcePaths{});
    if (!ModelIsComplete(*model, file.counts)) {
      state.SkipWithError("the model was not read completely");
      break;
    }
    after = StatusBytes("VmRSS");
    peak = StatusBytes("VmHWM");
    if (!reset) {
      // The peak of the whole process so far, in kB on Linux.
      rusage usage{};
      getrusage(RUSAGE_SELF, &usage);
      peak = static_cast<double>(usage.ru_maxrss) * 1024.0;
    }
  }
  state.counters["file_MB"] = static_cast<double>(file.size) / 1e6;
  state.counters["rss_before_MB"] = before / 1e6;
  state.counters["peak_MB"] = peak / 1e6;              // VmHWM after the load
  state.counters["held_MB"] = (after - before) / 1e6;  // what the loaded model keeps
  state.counters["peak_reset"] = reset ? 1 : 0;        // 0: peak is the whole process's
}
BENCHMARK(BM_T3DOPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
