#include "files/SteamLibraryFolders.h"

#include "files/KeyValuesText.h"

namespace {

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
    const TKeyValuesToken key = scanner_.Next();
    if (key.Kind != TKeyValuesTokenKind::String || !SameKeyValuesKey(key.Text, "libraryfolders")) return {};
    if (scanner_.Next().Kind != TKeyValuesTokenKind::Open) return {};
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
      const TKeyValuesToken key = scanner_.Next();
      if (key.Kind == TKeyValuesTokenKind::Close) return true;
      if (key.Kind != TKeyValuesTokenKind::String) return false;  // the end before the "}", or damage
      TKeyValuesToken value = scanner_.Next();
      if (value.Kind == TKeyValuesTokenKind::Open) {
        const TBlock inner = block == TBlock::List && IsNumber(key.Text) ? TBlock::Library : TBlock::Other;
        if (!ReadBlock(depth + 1, inner)) return false;
        continue;
      }
      if (value.Kind != TKeyValuesTokenKind::String) return false;
      const bool oldFormLibrary = block == TBlock::List && IsNumber(key.Text);
      const bool newFormLibrary = block == TBlock::Library && !pathTaken && SameKeyValuesKey(key.Text, "path");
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
  return ReadSteamLibraryFolders(ReadKeyValuesFile(path, kMaxLibraryFileBytes));
}
