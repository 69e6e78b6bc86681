// Steam's library list (libraryfolders.vdf) as the search for the game reads
// it: from a file on disk, at most its first kMaxLibraryFileBytes, and as
// text. The two must agree, and what they list must keep the reader's
// promises: no more paths than are looked at, none empty, none longer than
// the text they came from.
#include <cstdlib>
#include <string_view>

#include "FuzzInput.h"
#include "files/SteamLibraryFolders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> paths = ReadSteamLibraryFolders(text);
  if (paths.size() > kMaxSteamLibraries) std::abort();
  for (const std::string& path : paths) {
    if (path.empty() || path.size() >= size) std::abort();
  }
  if (size <= kMaxLibraryFileBytes && ReadSteamLibraryFoldersFile(WriteInputFile(data, size, ".vdf")) != paths) {
    std::abort();
  }
  return 0;
}
