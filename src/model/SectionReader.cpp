#include "SectionReader.h"

#include "misc_utils.h"
#include "platform/Errors.h"

std::string CleanLine(const std::string& raw) {
  std::size_t end = raw.find('#');
  if (end == std::string::npos) end = raw.size();
  std::size_t begin = 0;
  while (begin < end && static_cast<unsigned char>(raw[begin]) <= 32) ++begin;
  while (end > begin && static_cast<unsigned char>(raw[end - 1]) <= 32) --end;
  return UpperCaseASCII(std::string_view(raw).substr(begin, end - begin));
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
    CurrentLine = CleanLine(raw_);
    if (!CurrentLine.empty()) break;
  }
  if (CurrentLine == "END") {
    CurrentSection.clear();
    SectionEnded = true;
  } else if (GetWord(CurrentLine, 1) == "SECTION:") {
    CurrentSection = GetWord(CurrentLine, 2);
    SectionEnded = true;
  }
}

void TSectionReader::SkipSection() {
  do {
    GetNextLine();
  } while (!SectionEnded);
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
