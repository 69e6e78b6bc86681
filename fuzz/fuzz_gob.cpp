// A GOB 2.0 archive: its directory, and every member opened and read
// through, in pieces and from positions the input chooses.
#include <vector>

#include "FuzzInput.h"
#include "core/Errors.h"
#include "files/GobArchive.h"
#include "files/ResourceLookup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = WriteInputFile(data, size, ".gob");
  try {
    TGOB2Directory archive(path);
    std::vector<char> buffer(4096);
    for (const auto& entry : archive.ListFiles()) {
      try {
        TFilePtr member = archive.OpenFileByFI(entry.second);
        const std::int32_t memberSize = member->GetSize();
        member->Seek(memberSize / 2);
        member->Seek(0);
        for (int reads = 0; reads < 64 && member->Read(buffer.data(), static_cast<std::int32_t>(buffer.size())) > 0;
             ++reads) {
        }
      } catch (const Exception&) {
      }
    }
    archive.Refresh();
    archive.ListDirs();
  } catch (const Exception&) {
  }
  CloseAllContainers();
  return 0;
}
