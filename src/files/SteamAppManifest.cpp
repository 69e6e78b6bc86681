#include "files/SteamAppManifest.h"

#include "files/KeyValuesText.h"

namespace {

bool IsPlainFolderName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    if (c == '\\' || c == '/' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  }
  return true;
}

class TManifestReader {
 public:
  explicit TManifestReader(std::string_view text) : scanner_(text) {}

  std::string Read() {
    const TKeyValuesToken key = scanner_.Next();
    if (key.Kind != TKeyValuesTokenKind::String || !SameKeyValuesKey(key.Text, "AppState")) return {};
    if (scanner_.Next().Kind != TKeyValuesTokenKind::Open) return {};
    // What follows the app's closing brace is not read.
    ReadBlock(1);
    return installDir_;
  }

 private:
  // Reads a block's entries, after its "{", through its "}". False when the
  // reading ends inside it (damage, or the end of the text).
  bool ReadBlock(int depth) {
    if (depth > kMaxManifestNesting) return false;
    for (;;) {
      const TKeyValuesToken key = scanner_.Next();
      if (key.Kind == TKeyValuesTokenKind::Close) return true;
      if (key.Kind != TKeyValuesTokenKind::String) return false;
      const TKeyValuesToken value = scanner_.Next();
      if (value.Kind == TKeyValuesTokenKind::Open) {
        if (!ReadBlock(depth + 1)) return false;
        continue;
      }
      if (value.Kind != TKeyValuesTokenKind::String) return false;
      // The first one counts, as Steam reads a key given twice; one that is
      // no plain name is no folder to look in.
      if (depth == 1 && !installDirTaken_ && SameKeyValuesKey(key.Text, "installdir")) {
        installDirTaken_ = true;
        if (IsPlainFolderName(value.Text)) installDir_ = value.Text;
      }
    }
  }

  TKeyValuesScanner scanner_;
  bool installDirTaken_ = false;
  std::string installDir_;
};

}  // namespace

std::string SteamAppManifestName(std::string_view appId) { return "appmanifest_" + std::string(appId) + ".acf"; }

std::string ReadSteamAppInstallDir(std::string_view text) { return TManifestReader(text).Read(); }

std::string ReadSteamAppInstallDirFile(const std::string& path) {
  return ReadSteamAppInstallDir(ReadKeyValuesFile(path, kMaxAppManifestBytes));
}
