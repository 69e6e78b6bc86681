#include "Json.h"

#include <cassert>
#include <charconv>
#include <cmath>

namespace {

constexpr int kDoubleDigits = 17;
constexpr int kFloatDigits = 9;

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence that starts at `at` (2 to 4), or 0
// when the bytes there are not one: overlong forms, surrogates and code
// points beyond U+10FFFF are refused as a strict JSON reader refuses them.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[at + i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned char secondMin = 0x80;
  unsigned char secondMax = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) secondMin = 0xA0;  // below is overlong
    if (lead == 0xED) secondMax = 0x9F;  // above are the surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) secondMin = 0x90;  // below is overlong
    if (lead == 0xF4) secondMax = 0x8F;  // above is beyond U+10FFFF
  } else {
    return 0;
  }
  if (s.size() - at < length) return 0;
  if (byte(1) < secondMin || byte(1) > secondMax) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!IsContinuation(byte(i))) return 0;
  }
  return length;
}

void AppendUnicodeEscape(std::string& out, unsigned char c) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\u00";
  out += kHex[c >> 4];
  out += kHex[c & 0x0F];
}

template <typename Real>
std::string FormatReal(Real value, int digits) {
  if (!std::isfinite(value)) return "null";
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
  assert(ec == std::errc());  // 64 characters hold any double at 17 digits
  return std::string(buffer, end);
}

}  // namespace

std::string JsonQuote(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + 2);
  out += '"';
  for (std::size_t i = 0; i < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x80) {
      const std::size_t length = Utf8SequenceLength(bytes, i);
      if (length == 0) {
        AppendUnicodeEscape(out, c);
        ++i;
      } else {
        out.append(bytes.substr(i, length));
        i += length;
      }
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          AppendUnicodeEscape(out, c);
        } else {
          out += static_cast<char>(c);
        }
    }
    ++i;
  }
  out += '"';
  return out;
}

std::string JsonDouble(double value) { return FormatReal(value, kDoubleDigits); }

std::string JsonFloat(float value) { return FormatReal(value, kFloatDigits); }

void JsonWriter::BeforeValue() {
  if (levels_.empty()) {
    assert(out_.empty());  // one document per writer
    return;
  }
  Level& level = levels_.back();
  if (level.scope == Scope::Object) {
    assert(level.keyWritten);  // a value inside an object needs its key first
    level.keyWritten = false;
    return;
  }
  if (!level.empty) out_ += ", ";
  level.empty = false;
}

void JsonWriter::AfterValue() {
  if (levels_.empty()) out_ += '\n';
}

void JsonWriter::Key(std::string_view name) {
  assert(!levels_.empty() && levels_.back().scope == Scope::Object && !levels_.back().keyWritten);
  Level& level = levels_.back();
  if (!level.empty) out_ += ", ";
  level.empty = false;
  level.keyWritten = true;
  out_ += JsonQuote(name);
  out_ += ": ";
}

void JsonWriter::BeginObject() {
  BeforeValue();
  out_ += '{';
  levels_.push_back({Scope::Object});
}

void JsonWriter::EndObject() {
  assert(!levels_.empty() && levels_.back().scope == Scope::Object && !levels_.back().keyWritten);
  levels_.pop_back();
  out_ += '}';
  AfterValue();
}

void JsonWriter::BeginArray() {
  BeforeValue();
  out_ += '[';
  levels_.push_back({Scope::Array});
}

void JsonWriter::EndArray() {
  assert(!levels_.empty() && levels_.back().scope == Scope::Array);
  levels_.pop_back();
  out_ += ']';
  AfterValue();
}

void JsonWriter::String(std::string_view bytes) {
  BeforeValue();
  out_ += JsonQuote(bytes);
  AfterValue();
}

void JsonWriter::Int(std::int64_t value) {
  BeforeValue();
  out_ += std::to_string(value);
  AfterValue();
}

void JsonWriter::Double(double value) {
  BeforeValue();
  out_ += JsonDouble(value);
  AfterValue();
}

void JsonWriter::Float(float value) {
  BeforeValue();
  out_ += JsonFloat(value);
  AfterValue();
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  out_ += value ? "true" : "false";
  AfterValue();
}

void JsonWriter::Null() {
  BeforeValue();
  out_ += "null";
  AfterValue();
}
