// A CMP colormap through the colormap reader. A colormap it accepts holds
// every part it claims: the light levels always, the transparency tables
// when its flag says so; their every entry is read once.
#include <cstdlib>

#include "FuzzInput.h"
#include "core/Errors.h"
#include "level/Colormap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = WriteInputFile(data, size, ".cmp");
  try {
    const TColormap cmp(TFilePtr(new TDiskFile(path)));
    const std::size_t parts = 0x340 + TColormap::kLightLevels * TColormap::kColours +
                              (cmp.HasTransparency() ? TColormap::kTransparencyTables * TColormap::kColours : 0);
    if (parts > size || cmp.HasTransparency() != ((cmp.Flags & TColormap::kTransparencyFlag) != 0)) std::abort();
    unsigned sum = 0;
    for (std::size_t level = 0; level < TColormap::kLightLevels; ++level) {
      for (std::size_t i = 0; i < TColormap::kColours; ++i) sum += cmp.LightLevel(level)[i];
    }
    if (cmp.HasTransparency()) {
      for (std::size_t table = 0; table < TColormap::kTransparencyTables; ++table) {
        for (std::size_t i = 0; i < TColormap::kColours; ++i) sum += cmp.TransparencyTable(table)[i];
      }
    }
    if (sum == 0xFFFFFFFFu) std::abort();  // keeps the reads
  } catch (const Exception&) {
  }
  return 0;
}
