#include "files/KeyValuesText.h"

#include <algorithm>
#include <memory>

#include "core/Ascii.h"
#include "core/Errors.h"
#include "platform/FileSystem.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

TKeyValuesScanner::TKeyValuesScanner(std::string_view text) : text_(text) {
  // A byte order mark, as an editor may leave at the start.
  if (text_.substr(0, 3) == "\xEF\xBB\xBF") position_ = 3;
}

TKeyValuesToken TKeyValuesScanner::Next() {
  if (!SkipBlanksAndComments()) return {TKeyValuesTokenKind::Damage, {}};
  if (position_ == text_.size()) return {TKeyValuesTokenKind::End, {}};
  const char c = text_[position_++];
  if (c == '{') return {TKeyValuesTokenKind::Open, {}};
  if (c == '}') return {TKeyValuesTokenKind::Close, {}};
  if (c == '"') return ReadQuotedString();
  return {TKeyValuesTokenKind::Damage, {}};
}

// False at a "/" that starts no comment.
bool TKeyValuesScanner::SkipBlanksAndComments() {
  while (position_ < text_.size()) {
    const char c = text_[position_];
    if (IsBlank(c)) {
      ++position_;
    } else if (c == '/') {
      if (position_ + 1 >= text_.size() || text_[position_ + 1] != '/') return false;
      const std::size_t end = text_.find('\n', position_);
      position_ = end == std::string_view::npos ? text_.size() : end + 1;
    } else {
      return true;
    }
  }
  return true;
}

// After the opening quote. Only "\\" and "\"" are escapes: any other
// backslash stays as written, so that a path typed by hand with single
// backslashes ("D:\Games") still reads as that path.
TKeyValuesToken TKeyValuesScanner::ReadQuotedString() {
  TKeyValuesToken token{TKeyValuesTokenKind::String, {}};
  while (position_ < text_.size()) {
    const char c = text_[position_++];
    if (c == '"') return token;
    if (c == '\0') break;  // no text file holds one
    if (c == '\\' && position_ < text_.size() && (text_[position_] == '\\' || text_[position_] == '"')) {
      token.Text += text_[position_++];
    } else {
      token.Text += c;
    }
  }
  return {TKeyValuesTokenKind::Damage, {}};
}

bool SameKeyValuesKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperCaseASCII(a[i]) != UpperCaseASCII(b[i])) return false;
  }
  return true;
}

std::string ReadKeyValuesFile(const std::string& path, std::size_t limit) {
  std::string text;
  try {
    const std::unique_ptr<TPlatformFile> file = TPlatformFile::OpenForReading(path);
    char buffer[16384];
    while (text.size() < limit) {
      const std::size_t wanted = std::min(sizeof buffer, limit - text.size());
      const std::int32_t got = file->Read(buffer, static_cast<std::int32_t>(wanted));
      if (got <= 0) break;
      text.append(buffer, static_cast<std::size_t>(got));
    }
  } catch (const Exception&) {
    return {};
  }
  return text;
}
