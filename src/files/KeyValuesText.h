#pragma once
// Valve's KeyValues text, in which Steam writes its library list
// (libraryfolders.vdf) and its app manifests (appmanifest_<id>.acf): quoted
// strings, blocks in braces, "//" comments to the end of the line, and "\\"
// and "\"" for a backslash and a quote inside a string. The files come from
// outside (Steam writes them, a user may edit them), so the scanner hands
// out what it reads up to the first damage and then only the damage: a
// string without its closing quote, a NUL byte inside one, or a character
// outside a string other than braces, blanks and comments.

#include <cstddef>
#include <string>
#include <string_view>

enum class TKeyValuesTokenKind { String, Open, Close, End, Damage };

struct TKeyValuesToken {
  TKeyValuesTokenKind Kind = TKeyValuesTokenKind::End;
  std::string Text;  // a string's contents, escapes undone
};

// The text as strings and braces, one token a call.
class TKeyValuesScanner {
 public:
  explicit TKeyValuesScanner(std::string_view text);

  TKeyValuesToken Next();

 private:
  bool SkipBlanksAndComments();
  TKeyValuesToken ReadQuotedString();

  std::string_view text_;
  std::size_t position_ = 0;
};

// Whether two keys are the same, ASCII case ignored, as Steam compares them.
bool SameKeyValuesKey(std::string_view a, std::string_view b);

// At most `limit` bytes of the file at `path`, as text (a longer file is
// read as cut there); a file that is missing or cannot be read gives
// nothing.
std::string ReadKeyValuesFile(const std::string& path, std::size_t limit);
