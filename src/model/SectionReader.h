#pragma once
// The section-and-line reader of the game's text formats (3DO models, KEY
// animations). A meaningful line is a line cut at its first "#", trimmed of
// characters 0 to 32 at both ends, upper-cased (ASCII), and not empty.
// "SECTION: NAME" starts a section, "END" ends one.

#include <functional>
#include <string>
#include <string_view>

#include "files/Files.h"

class TSectionReader {
 public:
  explicit TSectionReader(TTextFile& text) : text_(text) {}

  // The next meaningful line into CurrentLine; at the end of the text an empty
  // line, with SectionEnded set. Never clears SectionEnded.
  void GetNextLine();
  // Takes lines until SectionEnded is set.
  void SkipSection();
  // The next line of a counted read (vertices, nodes, entries, ...); false
  // once the text is exhausted, so that a count larger than the file cannot
  // make items out of nothing.
  bool NextCountedLine();
  // The count of the current line, scanned with a format such as
  // "MESHES %d"; 0 when the line lacks its keyword.
  std::int32_t ScanCount(const char* format) const;
  bool AtEnd() const { return text_.AtEnd(); }

  // The section loop: reads past lines outside sections and calls `dispatch`
  // with each section's name, until the text ends. A handler empties
  // CurrentSection first; what it leaves of its section is read past.
  void ReadSections(const std::function<void(const std::string& section)>& dispatch);

  std::string CurrentLine;
  std::string CurrentSection;
  bool SectionEnded = false;

 private:
  TTextFile& text_;
  std::string raw_;
};

// The text of a line as the readers examine it: cut at "#", trimmed of
// characters 0 to 32, ASCII letters in upper case.
void CleanLineInto(const std::string& raw, std::string& line);

// Whether the first word of a line is exactly `word` (GetWord(line, 1) ==
// word, without making the word).
bool FirstWordIs(std::string_view line, std::string_view word);

// A word that must be a whole integer as ReadInteger takes it; raises
// EConvertError otherwise.
std::int32_t StrictInt(const std::string& word);
