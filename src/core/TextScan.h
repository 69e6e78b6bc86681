#pragma once
// Small text tools under the readers of the game's line-oriented formats
// (3DO models, KEY animations): words, numbers, a format-driven line scanner
// and angle folding.
//
// Positions in a line count from 1, as the formats' readers were written
// against them: position 1 is the first character, Length + 1 is just past the
// last. A blank is a space or a tab, nothing else.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/Ascii.h"

bool IsBlank(char c);

// Forward (p >= 0): the first blank at or after p, or Length + 1.
// Backward (p < 0): from -p towards the start, the first blank; never below 1.
std::int32_t ScanToBlank(std::string_view line, std::int32_t p);
// Forward (p >= 0): the first non-blank at or after p, or Length + 1.
// Backward (p < 0): from -p towards the start, the first non-blank; never below 1.
std::int32_t SkipBlanks(std::string_view line, std::int32_t p);

// The n-th word (counting from 1) in upper case; empty past the last word.
std::string GetWord(std::string_view line, std::int32_t n);
// The word at or after p; returns the position just past it.
std::int32_t GetWordFrom(std::string_view line, std::int32_t p, std::string& word);

// The number readers: they return 0 on success, otherwise the 1-based
// position of the first character that cannot be used (Length + 1 when the
// text ends too early or the value is out of range).
//
// ReadInteger: leading spaces, then "$" and up to eight hexadecimal digits
// (any 32-bit pattern), or an optional sign and decimal digits within the
// signed 32-bit range. When the reading stops inside the text, value holds
// the digits before the stop, without the sign.
std::int32_t ReadInteger(std::string_view text, std::uint32_t& value);
// ReadReal: leading spaces, optional sign, digits with an optional "." and
// fraction (either side of the point may be empty, not both), an optional
// exponent. "." is the decimal separator whatever the locale. The value is
// the double nearest to the text (correctly rounded, so the same on every
// build); a magnitude beyond what a double holds is an error at Length + 1,
// one too small for a double reads as 0. On an error value is 0.
std::int32_t ReadReal(std::string_view text, double& value);

bool ParseInt(std::string_view text, std::int32_t& value);
bool ParseHex(std::string_view text, std::uint32_t& value);
bool ParseFloat(std::string_view text, float& value);

// One target of ScanLine. The conversion letter decides what is read; the
// value is then stored in the target's own type.
class ScanTarget {
 public:
  enum class Kind { Int8, UInt8, Char, Int32, UInt32, Double, Single, String };

  ScanTarget(std::int8_t* p) : kind_(Kind::Int8), ptr_(p) {}
  ScanTarget(std::uint8_t* p) : kind_(Kind::UInt8), ptr_(p) {}
  ScanTarget(char* p) : kind_(Kind::Char), ptr_(p) {}
  ScanTarget(std::int32_t* p) : kind_(Kind::Int32), ptr_(p) {}
  ScanTarget(std::uint32_t* p) : kind_(Kind::UInt32), ptr_(p) {}
  ScanTarget(double* p) : kind_(Kind::Double), ptr_(p) {}
  ScanTarget(float* p) : kind_(Kind::Single), ptr_(p) {}
  ScanTarget(std::string* p) : kind_(Kind::String), ptr_(p) {}

  void StoreInteger(std::uint32_t bits) const;  // two's complement pattern
  void StoreReal(double value) const;
  void StoreChar(char c) const;
  void StoreString(std::string_view text) const;

 private:
  Kind kind_;
  void* ptr_;
};

// The longest word ScanLine converts and the longest literal it searches for.
// A longer one makes its conversion fail and leaves the target unchanged.
inline constexpr std::size_t kScanLineMaxWord = 98;
inline constexpr std::size_t kScanLineMaxLiteral = 99;

// Pulls typed values out of a line as the format says: each "%" letter takes
// one word, after an optional literal that is searched for first. Returns
// true when every conversion succeeded.
bool ScanLine(std::string_view line, std::string_view format, std::initializer_list<ScanTarget> targets);

// Folds an angle in degrees into one turn, once: 360 -> 0, a > 360 -> a - 360,
// a < 0 -> a + 360.
double NormalizeAngle(double a);
