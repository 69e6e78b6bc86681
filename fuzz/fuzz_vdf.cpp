// Steam's KeyValues files as the search for the game reads them: the
// library list (libraryfolders.vdf) and an app's manifest
// (appmanifest_<id>.acf), each from a file on disk, as far as its reader
// reads, and as text. The two must agree, and what they give must keep the
// readers' promises: no more library paths than are looked at, none empty,
// none longer than the text they came from; an install folder that is a
// plain name, or none.
#include <cstdlib>
#include <string_view>

#include "FuzzInput.h"
#include "files/SteamAppManifest.h"
#include "files/SteamLibraryFolders.h"

namespace {

void CheckLibraryList(const std::uint8_t* data, std::size_t size, std::string_view text) {
  const std::vector<std::string> paths = ReadSteamLibraryFolders(text);
  if (paths.size() > kMaxSteamLibraries) std::abort();
  for (const std::string& path : paths) {
    if (path.empty() || path.size() >= size) std::abort();
  }
  if (size <= kMaxLibraryFileBytes && ReadSteamLibraryFoldersFile(WriteInputFile(data, size, ".vdf")) != paths) {
    std::abort();
  }
}

void CheckAppManifest(const std::uint8_t* data, std::size_t size, std::string_view text) {
  const std::string installDir = ReadSteamAppInstallDir(text);
  if (installDir == "." || installDir == "..") std::abort();
  if (!installDir.empty() && installDir.size() >= size) std::abort();
  for (const char c : installDir) {
    if (c == '\\' || c == '/' || c == ':' || static_cast<unsigned char>(c) < 0x20) std::abort();
  }
  if (size <= kMaxAppManifestBytes && ReadSteamAppInstallDirFile(WriteInputFile(data, size, ".acf")) != installDir) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckLibraryList(data, size, text);
  CheckAppManifest(data, size, text);
  return 0;
}
