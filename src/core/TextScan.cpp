#include "core/TextScan.h"

#include "core/Ascii.h"

#include <cassert>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <algorithm>

namespace {

// Lines are at most a few thousand characters, but every position is worked
// out in 64 bits so that no argument (INT32_MIN included) can overflow.
using Pos = std::int64_t;

char CharAt(std::string_view line, Pos p) { return line[static_cast<std::size_t>(p - 1)]; }

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

std::int32_t ToPosition(Pos p) { return static_cast<std::int32_t>(p); }

std::string_view TrimBlanks(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  return text.substr(b, e - b);
}

}  // namespace

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

namespace {

// Moves from p over characters that are blanks (overBlanks) or non-blanks:
// forwards for p >= 0, stopping at Length + 1; backwards from -p for p < 0,
// stopping at 1.
std::int32_t StepOver(std::string_view line, std::int32_t position, bool overBlanks) {
  const Pos length = static_cast<Pos>(line.size());
  const auto steps = [&](Pos p) { return IsBlank(CharAt(line, p)) == overBlanks; };
  Pos p = position;
  if (p >= 0) {
    if (p < 1) p = 1;
    while (p <= length && steps(p)) ++p;
    return ToPosition(p);
  }
  p = std::min(-p, length);  // a start beyond the end starts at the end
  if (p < 1) return 1;
  while (p > 1 && steps(p)) --p;
  return ToPosition(p);
}

}  // namespace

std::int32_t ScanToBlank(std::string_view line, std::int32_t position) { return StepOver(line, position, false); }

std::int32_t SkipBlanks(std::string_view line, std::int32_t position) { return StepOver(line, position, true); }

std::string GetWord(std::string_view line, std::int32_t n) {
  const std::int32_t pastEnd = ToPosition(static_cast<Pos>(line.size()) + 1);
  std::int32_t p = 1;
  for (std::int32_t i = 1; i <= n; ++i) {
    p = SkipBlanks(line, p);
    if (p >= pastEnd) break;  // no more words: further rounds change nothing
    if (i != n) p = ScanToBlank(line, p);
  }
  const std::int32_t end = ScanToBlank(line, p);
  if (p >= end) return {};
  return UpperCaseASCII(line.substr(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(end - p)));
}

std::int32_t GetWordFrom(std::string_view line, std::int32_t position, std::string& word) {
  word.clear();
  if (line.empty()) return 1;
  const Pos length = static_cast<Pos>(line.size());
  Pos p = position < 1 ? 1 : position;
  if (p > length) return position;
  while (p <= length && IsBlank(CharAt(line, p))) ++p;
  const Pos start = p;
  while (p <= length && !IsBlank(CharAt(line, p))) ++p;
  word.assign(line.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(p - start)));
  return ToPosition(p);
}

std::int32_t ReadInteger(std::string_view text, std::uint32_t& value) {
  const std::size_t n = text.size();
  const auto errorAt = [](std::size_t index) { return static_cast<std::int32_t>(index + 1); };
  std::size_t i = 0;
  value = 0;
  while (i < n && text[i] == ' ') ++i;

  if (i < n && text[i] == '$') {
    ++i;
    if (i >= n) return errorAt(n);
    std::uint32_t v = 0;
    for (; i < n; ++i) {
      const int digit = HexDigitValue(text[i]);
      // A value above 0FFFFFFF would lose its top bits on the next digit.
      if (digit < 0 || v > 0x0FFFFFFFu) {
        value = v;
        return errorAt(i);
      }
      v = v * 16 + static_cast<std::uint32_t>(digit);
    }
    value = v;
    return 0;
  }

  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i >= n) return errorAt(n);
  std::uint64_t v = 0;
  for (; i < n; ++i) {
    // Above 214748364 the next digit would leave the signed 32-bit range.
    if (!IsDecimalDigit(text[i]) || v > 214748364u) {
      value = static_cast<std::uint32_t>(v);
      return errorAt(i);
    }
    v = v * 10 + static_cast<std::uint64_t>(text[i] - '0');
  }
  value = static_cast<std::uint32_t>(negative ? 0 - v : v);
  if (v > 2147483647u) return errorAt(n);
  return 0;
}

namespace {

// Whether a syntactically valid, non-zero decimal number that from_chars
// found out of range is too large (true) or too small (false). The decimal
// exponent of its first significant digit decides.
bool IsOverflow(std::string_view mantissa, std::string_view exponent) {
  std::int64_t exp = 0;
  bool expNegative = false;
  std::size_t j = 0;
  if (j < exponent.size() && (exponent[j] == '+' || exponent[j] == '-')) expNegative = exponent[j++] == '-';
  for (; j < exponent.size(); ++j) {
    exp = std::min<std::int64_t>(exp * 10 + (exponent[j] - '0'), 1000000);
  }
  if (expNegative) exp = -exp;
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t firstNonZero = mantissa.find_first_not_of("0.");
  std::int64_t order = firstNonZero < point ? static_cast<std::int64_t>(point - firstNonZero - 1)
                                            : -static_cast<std::int64_t>(firstNonZero - point);
  return order + exp > 0;
}

}  // namespace

std::int32_t ReadReal(std::string_view text, double& value) {
  const std::size_t n = text.size();
  const auto errorAt = [](std::size_t index) { return static_cast<std::int32_t>(index + 1); };
  value = 0;
  std::size_t i = 0;
  while (i < n && text[i] == ' ') ++i;

  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t mantissaStart = i;
  std::size_t digits = 0;
  for (; i < n && IsDecimalDigit(text[i]); ++i) ++digits;
  if (i < n && text[i] == '.') {
    ++i;
    for (; i < n && IsDecimalDigit(text[i]); ++i) ++digits;
  }
  // Real files write ".2" and "-.025"; a point alone is no number.
  if (digits == 0) return errorAt(i);
  const std::string_view mantissa = text.substr(mantissaStart, i - mantissaStart);

  std::string_view exponent;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    const std::size_t expStart = i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t expDigits = 0;
    for (; i < n && IsDecimalDigit(text[i]); ++i) ++expDigits;
    if (expDigits == 0) return errorAt(i);
    exponent = text.substr(expStart, i - expStart);
  }
  if (i < n) return errorAt(i);

  // The syntax is checked; from_chars does the locale-free conversion. It takes
  // no leading "+", so the magnitude is converted and the sign applied after.
  const std::string_view magnitude = text.substr(mantissaStart, n - mantissaStart);
  double v = 0;
  const auto [end, ec] = std::from_chars(magnitude.data(), magnitude.data() + magnitude.size(), v);
  if (ec == std::errc::result_out_of_range) {
    if (IsOverflow(mantissa, exponent)) return errorAt(n);
    v = 0;
  } else if (ec != std::errc() || end != magnitude.data() + magnitude.size()) {
    return errorAt(n);  // not reached for text that passed the checks above
  }
  value = negative ? -v : v;
  return 0;
}

bool ParseInt(std::string_view text, std::int32_t& value) {
  if (text.empty()) {
    value = 0;
    return true;
  }
  std::uint32_t bits = 0;
  const std::int32_t code = ReadInteger(text, bits);
  value = static_cast<std::int32_t>(bits);
  return code == 0;
}

namespace {

// Reads hexadecimal digits as ReadInteger reads them after a "$", without
// building the "$" text on the heap for the short words real files hold.
std::int32_t ReadDollarHex(std::string_view digits, std::uint32_t& value) {
  char buffer[64];
  if (digits.size() < sizeof buffer) {
    buffer[0] = '$';
    digits.copy(buffer + 1, digits.size());
    return ReadInteger(std::string_view(buffer, digits.size() + 1), value);
  }
  return ReadInteger("$" + std::string(digits), value);
}

}  // namespace

bool ParseHex(std::string_view text, std::uint32_t& value) {
  if (text.empty()) {
    value = 0;
    return true;
  }
  if (text.size() > 2 && (text[1] == 'X' || text[1] == 'x')) text.remove_prefix(2);
  return ReadDollarHex(text, value) == 0;
}

namespace {

// Rounds a reading to single precision; a magnitude that rounds beyond the
// single range has no finite single value and counts as a failed conversion.
bool RoundToSingle(double v, float& out) {
  out = static_cast<float>(v);
  if (std::isinf(out)) {
    out = 0;
    return false;
  }
  return true;
}

}  // namespace

bool ParseFloat(std::string_view text, float& value) {
  if (text.empty()) {
    value = 0;
    return true;
  }
  double v = 0;
  const bool ok = ReadReal(text, v) == 0;
  return RoundToSingle(v, value) && ok;
}

void ScanTarget::StoreInteger(std::uint32_t bits) const {
  switch (kind_) {
    case Kind::Int8: *static_cast<std::int8_t*>(ptr_) = static_cast<std::int8_t>(bits); return;
    case Kind::UInt8: *static_cast<std::uint8_t*>(ptr_) = static_cast<std::uint8_t>(bits); return;
    case Kind::Char: *static_cast<char*>(ptr_) = static_cast<char>(bits); return;
    case Kind::Int32: *static_cast<std::int32_t*>(ptr_) = static_cast<std::int32_t>(bits); return;
    case Kind::UInt32: *static_cast<std::uint32_t*>(ptr_) = bits; return;
    case Kind::Double: *static_cast<double*>(ptr_) = static_cast<std::int32_t>(bits); return;
    case Kind::Single: *static_cast<float*>(ptr_) = static_cast<float>(static_cast<std::int32_t>(bits)); return;
    case Kind::String: break;
  }
  assert(!"ScanLine: integer conversion into a string target");
}

void ScanTarget::StoreReal(double value) const {
  switch (kind_) {
    case Kind::Double: *static_cast<double*>(ptr_) = value; return;
    case Kind::Single: *static_cast<float*>(ptr_) = static_cast<float>(value); return;
    default: break;
  }
  assert(!"ScanLine: real conversion into a target that is not a real");
}

void ScanTarget::StoreChar(char c) const {
  switch (kind_) {
    case Kind::Char: *static_cast<char*>(ptr_) = c; return;
    case Kind::Int8: *static_cast<std::int8_t*>(ptr_) = static_cast<std::int8_t>(c); return;
    case Kind::UInt8: *static_cast<std::uint8_t*>(ptr_) = static_cast<std::uint8_t>(c); return;
    default: break;
  }
  assert(!"ScanLine: character conversion into a target that is not a byte");
}

void ScanTarget::StoreString(std::string_view text) const {
  if (kind_ == Kind::String) {
    static_cast<std::string*>(ptr_)->assign(text);
    return;
  }
  assert(!"ScanLine: string conversion into a target that is not a string");
}

namespace {

// Converts one word by its conversion letter and stores it; false when the
// conversion failed (the value is stored all the same where the letter says so).
bool ConvertWord(char letter, std::string_view word, const ScanTarget* target) {
  std::uint32_t bits = 0;
  double real = 0;
  switch (letter) {
    case 'b': case 'B': {
      const bool ok = ReadInteger(word, bits) == 0;
      if (target) target->StoreInteger(bits & 0xFFu);
      return ok;
    }
    case 'c': case 'C':
      if (target) target->StoreChar(word.empty() ? '\0' : word[0]);
      return true;
    case 'd': case 'D': {
      const bool ok = ReadInteger(word, bits) == 0;
      if (target) target->StoreInteger(bits);
      return ok;
    }
    case 'f': case 'F': {
      const bool ok = ReadReal(word, real) == 0;
      if (target) target->StoreReal(real);
      return ok;
    }
    case 'l': case 'L': {
      float single = 0;
      const bool ok = ReadReal(word, real) == 0 && RoundToSingle(real, single);
      if (target) target->StoreReal(single);
      return ok;
    }
    case 's': case 'S':
      if (target) target->StoreString(word);
      return true;
    case 'u': case 'U': {
      // Unsigned words above the signed range stop the reading at one digit;
      // that digit completes the value in 32-bit arithmetic.
      const std::int32_t code = ReadInteger(word, bits);
      bool ok = code == 0;
      if (!ok && static_cast<std::size_t>(code) <= word.size() && IsDecimalDigit(word[code - 1])) {
        bits = bits * 10u + static_cast<std::uint32_t>(word[code - 1] - '0');
        ok = true;
      }
      if (target) target->StoreInteger(bits);
      return ok;
    }
    case 'x': case 'X': {
      if (word.size() >= 2 && (word[1] == 'X' || word[1] == 'x')) word.remove_prefix(2);
      const bool ok = ReadDollarHex(word, bits) == 0;
      if (target) target->StoreInteger(bits);
      return ok;
    }
    default:
      return false;
  }
}

}  // namespace

bool ScanLine(std::string_view line, std::string_view format, std::initializer_list<ScanTarget> targets) {
  bool result = true;
  std::size_t in = 0;       // 0-based input position
  std::size_t fpos = 0;     // 0-based format position
  std::size_t counter = 0;  // index of the current target
  while (in < line.size()) {
    const std::size_t percent = format.find('%', fpos);
    if (percent == std::string_view::npos) break;
    const std::string_view literal = TrimBlanks(format.substr(fpos, percent - fpos));
    const bool hasLetter = percent + 1 < format.size();
    const char letter = hasLetter ? format[percent + 1] : '\0';
    const ScanTarget* target = counter < targets.size() ? targets.begin() + counter : nullptr;
    fpos = hasLetter ? percent + 2 : percent + 1;
    ++counter;

    if (literal.size() > kScanLineMaxLiteral) {
      result = false;
      continue;
    }
    if (!literal.empty()) {
      const std::size_t found = line.find(literal, in);
      if (found == std::string_view::npos) continue;  // this conversion is skipped
      in = found + literal.size();
    }
    while (in < line.size() && IsBlank(line[in])) ++in;
    const std::size_t wordStart = in;
    while (in < line.size() && !IsBlank(line[in])) ++in;
    const std::string_view word = line.substr(wordStart, in - wordStart);
    if (word.size() > kScanLineMaxWord || !ConvertWord(letter, word, target)) result = false;
  }
  return result;
}

double NormalizeAngle(double a) {
  if (a == 360) return 0;
  if (a > 360) return a - 360;
  if (a >= 0) return a;
  return a + 360;
}
