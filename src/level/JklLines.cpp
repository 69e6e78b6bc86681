#include "level/JklLines.h"

#include "core/Ascii.h"
#include "core/Errors.h"
#include "core/TextScan.h"

TJklLines::TJklLines(TTextFile& text) : text_(text), name_(text.File().GetFullName()) {}

bool TJklLines::Next() {
  Words.clear();
  while (!text_.AtEnd()) {
    text_.ReadLine(raw_);
    LineNumber = text_.LineNumber;
    std::size_t end = raw_.find('#');
    if (end == std::string::npos) end = raw_.size();
    std::size_t i = 0;
    while (i < end) {
      while (i < end && static_cast<unsigned char>(raw_[i]) <= 32) ++i;
      const std::size_t start = i;
      while (i < end && static_cast<unsigned char>(raw_[i]) > 32) ++i;
      if (i > start) Words.emplace_back(raw_.data() + start, i - start);
    }
    if (!Words.empty()) return true;
  }
  Ended = true;
  return false;
}

bool TJklLines::WordIs(std::size_t i, std::string_view keyword) const {
  if (i >= Words.size() || Words[i].size() != keyword.size()) return false;
  for (std::size_t k = 0; k < keyword.size(); ++k) {
    if (UpperCaseASCII(Words[i][k]) != UpperCaseASCII(keyword[k])) return false;
  }
  return true;
}

bool TJklLines::IsSection() const {
  if (Words.empty()) return false;
  const std::string first = UpperCaseASCII(Words[0]);
  return first == "SECTION:" || (first == "SECTION" && Words.size() > 1) ||
         (first.size() > 8 && first.compare(0, 8, "SECTION:") == 0);
}

std::string TJklLines::SectionName() const {
  const std::string first = UpperCaseASCII(Words[0]);
  if (first.size() > 8) return first.substr(8);  // "SECTION:NAME"
  std::size_t i = 1;
  if (i < Words.size() && Words[i] == ":") ++i;  // "SECTION : NAME"
  return i < Words.size() ? UpperCaseASCII(Words[i]) : std::string();
}

bool TJklLines::IsEntry() const {
  if (Words.empty() || Words[0].size() < 2 || Words[0].back() != ':') return false;
  for (std::size_t i = 0; i + 1 < Words[0].size(); ++i) {
    if (Words[0][i] < '0' || Words[0][i] > '9') return false;
  }
  return true;
}

std::string TJklLines::Where() const { return name_ + " line " + std::to_string(LineNumber) + ": "; }

namespace {

// A word as a message quotes it: a word of thousands of digits is cut.
std::string Quoted(std::string_view word) {
  constexpr std::size_t kLongest = 40;
  if (word.size() <= kLongest) return "'" + std::string(word) + "'";
  return "'" + std::string(word.substr(0, kLongest)) + "...' (" + std::to_string(word.size()) + " characters)";
}

}  // namespace

std::int32_t WordToInt(const TJklLines& lines, std::string_view word) {
  std::uint32_t value = 0;
  if (word.empty() || word[0] == '$' || ReadInteger(word, value) != 0) {
    throw EConvertError(lines.Where() + Quoted(word) + " is not a whole number");
  }
  return static_cast<std::int32_t>(value);
}

std::uint32_t WordToFlags(const TJklLines& lines, std::string_view word) {
  std::uint32_t value = 0;
  if (word.empty() || word == "0x" || word == "0X" || !ParseHex(word, value)) {
    throw EConvertError(lines.Where() + Quoted(word) + " is not a hexadecimal number");
  }
  return value;
}

double WordToReal(const TJklLines& lines, std::string_view word) {
  double value = 0;
  if (ReadReal(word, value) != 0) {
    throw EConvertError(lines.Where() + Quoted(word) + " is not a number");
  }
  return value;
}
