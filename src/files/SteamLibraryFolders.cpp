#include "files/SteamLibraryFolders.h"

#include <algorithm>
#include <memory>

#include "core/Ascii.h"
#include "core/Errors.h"
#include "platform/FileSystem.h"

namespace {

enum class TTokenKind { String, Open, Close, End, Damage };

struct TToken {
  TTokenKind Kind = TTokenKind::End;
  std::string Text;  // a string's contents, escapes undone
};

// The KeyValues text as strings and braces.
class TKeyValuesScanner {
 public:
  explicit TKeyValuesScanner(std::string_view text) : text_(text) {
    // A byte order mark, as an editor may leave at the start.
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") position_ = 3;
  }

  TToken Next() {
    if (!SkipBlanksAndComments()) return {TTokenKind::Damage, {}};
    if (position_ == text_.size()) return {TTokenKind::End, {}};
    const char c = text_[position_++];
    if (c == '{') return {TTokenKind::Open, {}};
    if (c == '}') return {TTokenKind::Close, {}};
    if (c == '"') return ReadQuotedString();
    return {TTokenKind::Damage, {}};
  }

 private:
  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

  // False at a "/" that starts no comment.
  bool SkipBlanksAndComments() {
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
  TToken ReadQuotedString() {
    TToken token{TTokenKind::String, {}};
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
    return {TTokenKind::Damage, {}};
  }

  std::string_view text_;
  std::size_t position_ = 0;
};

bool SameAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperCaseASCII(a[i]) != UpperCaseASCII(b[i])) return false;
  }
  return true;
}

bool IsNumber(const std::string& key) {
  if (key.empty()) return false;
  for (const char c : key) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// What a block is to the reader: the list itself, one library of the new
// form, or anything else (a library's apps, say), read only to be passed.
enum class TBlock { List, Library, Other };

class TLibraryListReader {
 public:
  explicit TLibraryListReader(std::string_view text) : scanner_(text) {}

  std::vector<std::string> Read() {
    const TToken key = scanner_.Next();
    if (key.Kind != TTokenKind::String || !SameAscii(key.Text, "libraryfolders")) return {};
    if (scanner_.Next().Kind != TTokenKind::Open) return {};
    // What follows the list's closing brace is not read.
    ReadBlock(1, TBlock::List);
    return std::move(paths_);
  }

 private:
  // Reads a block's entries, after its "{", through its "}". False when the
  // reading ends inside it: damage, or as many paths as are looked at.
  bool ReadBlock(int depth, TBlock block) {
    if (depth > kMaxLibraryNesting) return false;
    bool pathTaken = false;
    for (;;) {
      const TToken key = scanner_.Next();
      if (key.Kind == TTokenKind::Close) return true;
      if (key.Kind != TTokenKind::String) return false;  // the end before the "}", or damage
      TToken value = scanner_.Next();
      if (value.Kind == TTokenKind::Open) {
        const TBlock inner = block == TBlock::List && IsNumber(key.Text) ? TBlock::Library : TBlock::Other;
        if (!ReadBlock(depth + 1, inner)) return false;
        continue;
      }
      if (value.Kind != TTokenKind::String) return false;
      const bool oldFormLibrary = block == TBlock::List && IsNumber(key.Text);
      const bool newFormLibrary = block == TBlock::Library && !pathTaken && SameAscii(key.Text, "path");
      if (!oldFormLibrary && !newFormLibrary) continue;
      pathTaken = pathTaken || newFormLibrary;
      if (value.Text.empty()) continue;
      paths_.push_back(std::move(value.Text));
      if (paths_.size() >= kMaxSteamLibraries) return false;
    }
  }

  TKeyValuesScanner scanner_;
  std::vector<std::string> paths_;
};

}  // namespace

std::vector<std::string> ReadSteamLibraryFolders(std::string_view text) { return TLibraryListReader(text).Read(); }

std::vector<std::string> ReadSteamLibraryFoldersFile(const std::string& path) {
  std::string text;
  try {
    const std::unique_ptr<TPlatformFile> file = TPlatformFile::OpenForReading(path);
    char buffer[16384];
    while (text.size() < kMaxLibraryFileBytes) {
      const std::size_t wanted = std::min(sizeof buffer, kMaxLibraryFileBytes - text.size());
      const std::int32_t got = file->Read(buffer, static_cast<std::int32_t>(wanted));
      if (got <= 0) break;
      text.append(buffer, static_cast<std::size_t>(got));
    }
  } catch (const Exception&) {
    return {};
  }
  return ReadSteamLibraryFolders(text);
}
