#pragma once
// The lines of a JKL text as its reader walks them: each meaningful line
// (cut at "#", not blank) split into words at characters 0 to 32, with the
// line's number for messages. Keywords are compared without regard to case;
// the words themselves keep theirs (file names are shown as written).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/Files.h"

class TJklLines {
 public:
  explicit TJklLines(TTextFile& text);

  // The next meaningful line into Words; false at the end of the text (Words
  // is then empty).
  bool Next();

  // Whether word i (from 0) equals `keyword` without regard to ASCII case.
  bool WordIs(std::size_t i, std::string_view keyword) const;
  // "SECTION: NAME" (the colon may be apart or missing).
  bool IsSection() const;
  // The section's name in upper case.
  std::string SectionName() const;
  // "END" alone.
  bool IsEnd() const { return Words.size() == 1 && WordIs(0, "END"); }
  // "WORLD ..." (a list's header, or a header value such as World Gravity).
  bool IsWorld() const { return !Words.empty() && WordIs(0, "WORLD"); }
  // An entry "INDEX: ...": its first word is digits and a colon.
  bool IsEntry() const;

  // "FILE line N: " for a message about the current line.
  std::string Where() const;

  std::vector<std::string_view> Words;
  std::int32_t LineNumber = 0;
  bool Ended = false;

 private:
  TTextFile& text_;
  std::string raw_;
  std::string name_;
};

// Refusals of the level reader, naming where: EConvertError for a word that
// is not a number.
std::int32_t WordToInt(const TJklLines& lines, std::string_view word);
std::uint32_t WordToFlags(const TJklLines& lines, std::string_view word);  // "0x..." or bare hexadecimal digits
double WordToReal(const TJklLines& lines, std::string_view word);
