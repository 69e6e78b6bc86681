#pragma once
// Character helpers for the game's names and the program's own text, which
// are ASCII whatever the user's locale: no <cctype>, whose answers change
// with the locale.

#include <string>
#include <string_view>

inline bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Plain ASCII upper-casing: only 'a'..'z' change.
inline char UpperCaseASCII(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string UpperCaseASCII(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = UpperCaseASCII(c);
  return result;
}

// The value of a hexadecimal digit of either case, or -1 for any other character.
inline int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
