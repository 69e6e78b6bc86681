// Builds the demo game folder's archive from the sources in demo/:
//
//   make_demo OUT.gob [--member NAME FILE]... [--materials FILE]... [--colormap NAME] [--level NAME TITLE]
//
// Each --member stores FILE's bytes unchanged under NAME (a path inside the
// archive, such as 3do\ky.3do). Each --materials file describes materials in
// text (see demo/README.md); every material it describes becomes a
// member mat\NAME.mat: palette indices, or 16-bit colours (RGB565,
// ARGB1555) for a picture that names its format. --colormap stores the
// demo's colormap (DemoTextures.h: the built-in palette the materials are
// drawn in, and its light levels) under NAME, such as misc\cmp\dflt.cmp. --level stores the demo level (DemoLevel.h) as
// jkl\NAME.jkl with its episode.jk, pictures and colormap. The archive is written only when everything read
// well, so that a mistake in a source never leaves a half-made archive
// behind. Errors name the file and line and end the program with status 1.

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "DemoLevel.h"
#include "DemoTextures.h"
#include "writers/GobWriter.h"
#include "writers/MatWriter.h"

namespace {

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines of a text, with CR LF or LF ends, without their comments and
// trailing blanks; each keeps its 1-based number for messages.
std::vector<std::pair<int, std::string>> MeaningfulLines(const std::string& text) {
  std::vector<std::pair<int, std::string>> lines;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    std::size_t first = 0;
    while (first < line.size() && std::isspace(static_cast<unsigned char>(line[first]))) ++first;
    line.erase(0, first);
    if (!line.empty()) lines.emplace_back(number, line);
  }
  return lines;
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// A whole word as a number in [low, high].
int Number(const std::string& word, int low, int high, const std::string& where) {
  std::size_t used = 0;
  int value = 0;
  try {
    value = std::stoi(word, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != word.size() || value < low || value > high)
    throw std::runtime_error(where + ": '" + word + "' is not a number from " + std::to_string(low) + " to " +
                             std::to_string(high));
  return value;
}

struct Material {
  std::string Name;
  std::string Bytes;  // the MAT file
};

// How a picture's pixels are stored: palette indices, a byte each, or 16-bit
// colours in one of the two layouts the game's true-colour materials use.
enum class PixelFormat { Indexed, Rgb565, Argb1555 };

// A legend's value: a palette index, or for a 16-bit picture a colour
// RRGGBB in six hexadecimal digits (without a '#', which starts a comment),
// held as 0xRRGGBB.
std::uint32_t LegendValue(const std::string& word, PixelFormat format, const std::string& where) {
  if (format == PixelFormat::Indexed) return static_cast<std::uint32_t>(Number(word, 0, 255, where));
  if (word.size() != 6 || word.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
    throw std::runtime_error(where + ": '" + word + "' is not a colour RRGGBB");
  return static_cast<std::uint32_t>(std::stoul(word, nullptr, 16));
}

// An 8-bit channel in `bits` bits, to the nearest value.
std::uint32_t Narrowed(std::uint32_t channel, int bits) {
  const std::uint32_t top = (1u << bits) - 1;
  return (channel * top + 127) / 255;
}

// 0xRRGGBB as a stored 16-bit pixel; ARGB1555's alpha bit set: every pixel
// of the demo's pictures is opaque.
std::string Pixel16(std::uint32_t rgb, PixelFormat format) {
  const std::uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  if (format == PixelFormat::Rgb565) return MatPixel16(Narrowed(r, 5) << 11 | Narrowed(g, 6) << 5 | Narrowed(b, 5));
  return MatPixel16(0x8000 | Narrowed(r, 5) << 10 | Narrowed(g, 5) << 5 | Narrowed(b, 5));
}

// The picture's MAT: an indexed one as the demo's first materials were
// written (their bytes stay as they were), a 16-bit one with its format in
// the header and one cel of one image.
std::string PictureMat(int width, int height, const std::string& pixels, PixelFormat format) {
  if (format == PixelFormat::Indexed)
    return BuildTextureMat(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), pixels);
  MatTexture texture;
  texture.Format = format == PixelFormat::Rgb565 ? Rgb565MatFormat() : Argb1555MatFormat();
  texture.Cels = {{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 0, {pixels}}};
  return BuildMat(texture);
}

// A material's legend: its name, and what each character of the rows stands for.
using Legend = std::pair<std::string, std::map<char, std::uint32_t>>;

// One picture with its legends: every legend turns the same rows of
// characters into palette indices, or into 16-bit colours.
std::vector<Material> PictureMaterials(int width, int height, PixelFormat format, const std::vector<Legend>& legends,
                                       const std::vector<std::pair<int, std::string>>& rows,
                                       const std::string& where) {
  std::vector<Material> made;
  for (const auto& [name, legend] : legends) {
    std::string pixels;
    pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                   (format == PixelFormat::Indexed ? 1 : 2));
    for (const auto& [number, row] : rows) {
      for (const char c : row) {
        const auto found = legend.find(c);
        if (found == legend.end())
          throw std::runtime_error(where + ":" + std::to_string(number) + ": material " + name +
                                   " gives no " + (format == PixelFormat::Indexed ? "index" : "colour") + " for '" +
                                   std::string(1, c) + "'");
        if (format == PixelFormat::Indexed)
          pixels += static_cast<char>(found->second);
        else
          pixels += Pixel16(found->second, format);
      }
    }
    made.push_back({name, PictureMat(width, height, pixels, format)});
  }
  return made;
}

std::vector<Material> ReadMaterials(const std::string& path) {
  const auto lines = MeaningfulLines(ReadWholeFile(path));
  std::vector<Material> made;
  std::size_t i = 0;
  while (i < lines.size()) {
    const auto& [number, line] = lines[i];
    const std::string where = path + ":" + std::to_string(number);
    const auto words = Words(line);
    if (words[0] == "colour" && words.size() == 3) {
      made.push_back({words[1], BuildColourMat(static_cast<std::uint32_t>(Number(words[2], 0, 255, where)))});
      ++i;
    } else if (words[0] == "picture" && (words.size() == 3 || words.size() == 4)) {
      const int width = Number(words[1], 1, 1024, where);
      const int height = Number(words[2], 1, 1024, where);
      PixelFormat format = PixelFormat::Indexed;
      if (words.size() == 4) {
        if (words[3] == "rgb565")
          format = PixelFormat::Rgb565;
        else if (words[3] == "argb1555")
          format = PixelFormat::Argb1555;
        else
          throw std::runtime_error(where + ": '" + words[3] + "' is not a format: rgb565 or argb1555");
      }
      ++i;
      std::vector<Legend> legends;
      while (i < lines.size() && Words(lines[i].second)[0] == "material") {
        const std::string at = path + ":" + std::to_string(lines[i].first);
        const auto legendWords = Words(lines[i].second);
        if (legendWords.size() < 3) throw std::runtime_error(at + ": a material needs a name and its indices");
        std::map<char, std::uint32_t> legend;
        for (std::size_t w = 2; w < legendWords.size(); ++w) {
          const std::string& pair = legendWords[w];
          if (pair.size() < 3 || pair[1] != '=')
            throw std::runtime_error(at + ": '" + pair + "' is not " +
                                     (format == PixelFormat::Indexed ? "C=INDEX" : "C=RRGGBB"));
          legend[pair[0]] = LegendValue(pair.substr(2), format, at);
        }
        legends.emplace_back(legendWords[1], legend);
        ++i;
      }
      if (legends.empty()) throw std::runtime_error(where + ": a picture needs at least one material line");
      if (lines.size() - i < static_cast<std::size_t>(height))
        throw std::runtime_error(where + ": the picture needs " + std::to_string(height) + " rows");
      std::vector<std::pair<int, std::string>> rows(lines.begin() + static_cast<std::ptrdiff_t>(i),
                                                    lines.begin() + static_cast<std::ptrdiff_t>(i) + height);
      for (const auto& [rowNumber, row] : rows)
        if (row.size() != static_cast<std::size_t>(width))
          throw std::runtime_error(path + ":" + std::to_string(rowNumber) + ": a row of " +
                                   std::to_string(row.size()) + " characters, the picture is " +
                                   std::to_string(width) + " wide");
      i += static_cast<std::size_t>(height);
      for (Material& m : PictureMaterials(width, height, format, legends, rows, path)) made.push_back(std::move(m));
    } else {
      throw std::runtime_error(where + ": expected 'colour NAME INDEX' or 'picture WIDTH HEIGHT [FORMAT]'");
    }
  }
  return made;
}

int Usage() {
  std::fputs("usage: make_demo OUT.gob [--member NAME FILE]... [--materials FILE]... [--colormap NAME]"
             " [--level NAME TITLE]\n",
             stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  try {
    std::vector<GobMember> members;
    std::set<std::string> names;  // as the archive compares them: without regard to case
    const auto add = [&](std::string name, std::string bytes) {
      std::string key = name;
      for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (!names.insert(key).second) throw std::runtime_error("two members named " + name);
      members.push_back({std::move(name), std::move(bytes)});
    };
    for (int i = 2; i < argc; ++i) {
      const std::string option = argv[i];
      if (option == "--member" && i + 2 < argc) {
        add(argv[i + 1], ReadWholeFile(argv[i + 2]));
        i += 2;
      } else if (option == "--materials" && i + 1 < argc) {
        for (Material& m : ReadMaterials(argv[i + 1])) add("mat\\" + m.Name + ".mat", std::move(m.Bytes));
        i += 1;
      } else if (option == "--colormap" && i + 1 < argc) {
        add(argv[i + 1], DemoColormap());
        i += 1;
      } else if (option == "--level" && i + 2 < argc) {
        for (GobMember& m : DemoMembers(argv[i + 1], argv[i + 2])) add(std::move(m.Name), std::move(m.Bytes));
        i += 2;
      } else {
        return Usage();
      }
    }
    WriteBytesToFile(argv[1], BuildGob(members));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_demo: %s\n", e.what());
    return 1;
  }
  return 0;
}
