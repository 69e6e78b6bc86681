// Builds the demo game folder's archive from the sources in demo/:
//
//   make_demo OUT.gob [--member NAME FILE]... [--materials FILE]... [--colormap NAME] [--level NAME TITLE]
//
// Each --member stores FILE's bytes unchanged under NAME (a path inside the
// archive, such as 3do\ky.3do). Each --materials file describes materials in
// text (see demo/README.md); every material it describes becomes a
// member mat\NAME.mat. --colormap stores the demo's colormap (DemoTextures.h:
// the built-in palette the materials are drawn in, and its light levels)
// under NAME, such as misc\cmp\dflt.cmp. --level stores the demo level (DemoLevel.h) as
// jkl\NAME.jkl with its episode.jk, pictures and colormap. The archive is written only when everything read
// well, so that a mistake in a source never leaves a half-made archive
// behind. Errors name the file and line and end the program with status 1.

#include <cctype>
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

// One picture with its legends: every legend turns the same rows of
// characters into palette indices.
std::vector<Material> PictureMaterials(int width, int height,
                                       const std::vector<std::pair<std::string, std::map<char, int>>>& legends,
                                       const std::vector<std::pair<int, std::string>>& rows,
                                       const std::string& where) {
  std::vector<Material> made;
  for (const auto& [name, legend] : legends) {
    std::string pixels;
    pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (const auto& [number, row] : rows) {
      for (const char c : row) {
        const auto found = legend.find(c);
        if (found == legend.end())
          throw std::runtime_error(where + ":" + std::to_string(number) + ": material " + name +
                                   " gives no index for '" + std::string(1, c) + "'");
        pixels += static_cast<char>(found->second);
      }
    }
    made.push_back({name, BuildTextureMat(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                                          pixels)});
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
    } else if (words[0] == "picture" && words.size() == 3) {
      const int width = Number(words[1], 1, 1024, where);
      const int height = Number(words[2], 1, 1024, where);
      ++i;
      std::vector<std::pair<std::string, std::map<char, int>>> legends;
      while (i < lines.size() && Words(lines[i].second)[0] == "material") {
        const std::string at = path + ":" + std::to_string(lines[i].first);
        const auto legendWords = Words(lines[i].second);
        if (legendWords.size() < 3) throw std::runtime_error(at + ": a material needs a name and its indices");
        std::map<char, int> legend;
        for (std::size_t w = 2; w < legendWords.size(); ++w) {
          const std::string& pair = legendWords[w];
          if (pair.size() < 3 || pair[1] != '=') throw std::runtime_error(at + ": '" + pair + "' is not C=INDEX");
          legend[pair[0]] = Number(pair.substr(2), 0, 255, at);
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
      for (Material& m : PictureMaterials(width, height, legends, rows, path)) made.push_back(std::move(m));
    } else {
      throw std::runtime_error(where + ": expected 'colour NAME INDEX' or 'picture WIDTH HEIGHT'");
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
