#include "model/SectionReader.h"

#include "core/Errors.h"
#include "core/TextScan.h"

void CleanLineInto(const std::string& raw, std::string& line) {
  std::size_t end = raw.find('#');
  if (end == std::string::npos) end = raw.size();
  std::size_t begin = 0;
  while (begin < end && static_cast<unsigned char>(raw[begin]) <= 32) ++begin;
  while (end > begin && static_cast<unsigned char>(raw[end - 1]) <= 32) --end;
  line.assign(raw, begin, end - begin);
  for (char& c : line) c = UpperCaseASCII(c);
}

bool FirstWordIs(std::string_view line, std::string_view word) {
  std::size_t i = 0;
  while (i < line.size() && IsBlank(line[i])) ++i;
  return line.compare(i, word.size(), word) == 0 &&
         (i + word.size() == line.size() || IsBlank(line[i + word.size()]));
}

std::int32_t StrictInt(const std::string& word) {
  std::uint32_t value = 0;
  if (word.empty() || ReadInteger(word, value) != 0) {
    throw EConvertError("'" + word + "' is not a valid integer value");
  }
  return static_cast<std::int32_t>(value);
}

void TSectionReader::GetNextLine() {
  CurrentLine.clear();
  for (;;) {
    if (text_.AtEnd()) {
      SectionEnded = true;
      return;
    }
    text_.ReadLine(raw_);
    CleanLineInto(raw_, CurrentLine);
    if (!CurrentLine.empty()) break;
  }
  if (CurrentLine == "END") {
    CurrentSection.clear();
    SectionEnded = true;
  } else if (FirstWordIs(CurrentLine, "SECTION:")) {
    CurrentSection = GetWord(CurrentLine, 2);
    SectionEnded = true;
  }
}

void TSectionReader::SkipSection() {
  do {
    GetNextLine();
  } while (!SectionEnded);
}

bool TSectionReader::NextCountedLine() {
  GetNextLine();
  return !CurrentLine.empty();
}

std::int32_t TSectionReader::ScanCount(const char* format) const {
  std::int32_t count = 0;
  ScanLine(CurrentLine, format, {&count});
  return count;
}

void TSectionReader::ReadSections(const std::function<void(const std::string& section)>& dispatch) {
  for (;;) {
    while (CurrentSection.empty() && !AtEnd()) GetNextLine();
    // A section whose header is the text's last line is not read.
    if (AtEnd()) return;
    SectionEnded = false;
    dispatch(CurrentSection);
    if (AtEnd()) return;
  }
}
