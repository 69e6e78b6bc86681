#include "level/Episode.h"

#include <string_view>

#include "core/Ascii.h"
#include "core/TextScan.h"
#include "platform/FileSystem.h"

namespace {

// The text without the characters 0 to 32 at its ends; the case is kept,
// as the title is shown as written.
std::string_view Stripped(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.remove_suffix(1);
  return text;
}
// The line without its comment, stripped.
std::string_view Trimmed(std::string_view line) { return Stripped(line.substr(0, line.find('#'))); }

// The words of a line, split at blanks.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// The title: the text between the first line's quotes (a "#" inside them is
// part of it), or the whole line when it has none.
std::string Title(const std::string& raw) {
  const std::size_t open = raw.find('"');
  if (open != std::string::npos) {
    const std::size_t close = raw.find('"', open + 1);
    if (close != std::string::npos) return std::string(Stripped(std::string_view(raw).substr(open + 1, close - open - 1)));
  }
  return std::string(Trimmed(raw));
}

}  // namespace

TEpisode ReadEpisode(TTextFile& text) {
  TEpisode episode;
  bool titled = false;
  std::string raw;
  while (!text.AtEnd()) {
    text.ReadLine(raw);
    if (!titled) {
      if (Trimmed(raw).empty() && raw.find('"') == std::string::npos) continue;
      episode.Title = Title(raw);
      titled = true;
      continue;
    }
    const std::vector<std::string_view> words = Words(Trimmed(raw));
    if (words.empty()) continue;
    if (UpperCaseASCII(words[0]) == "END") break;
    // "10:" and "10 :" both start an entry; then cd, level, type, file.
    std::size_t at = 1;
    if (words[0].back() != ':') {
      if (words.size() < 2 || words[1] != ":") continue;
      at = 2;
    }
    if (words.size() < at + 4 || UpperCaseASCII(words[at + 2]) != "LEVEL") continue;
    TEpisodeLevel level;
    if (!ParseInt(words[at + 1], level.Number)) continue;
    level.File = std::string(words[at + 3]);
    episode.Levels.push_back(std::move(level));
  }
  return episode;
}

std::string TEpisode::LevelName(const std::string& file) const {
  if (Title.empty()) return {};
  const std::string key = CaseInsensitiveKey(file);
  for (const TEpisodeLevel& level : Levels) {
    if (CaseInsensitiveKey(level.File) != key) continue;
    if (Levels.size() == 1) return Title;
    return Title + ", level " + std::to_string(level.Number);
  }
  return {};
}
