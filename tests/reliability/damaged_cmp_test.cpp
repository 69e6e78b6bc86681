// Damaged CMP colormaps: what the colormap reader makes of them, as a file,
// as an archive member, and as a member its archive holds only in part. The
// saver does not read colormaps yet: the rows pin the reader alone, and that
// it allocates nothing for parts the file does not hold.
#include "reliability/DamagedFiles.h"

#include <string>
#include <vector>

#include "core/Errors.h"
#include "files/ResourceLookup.h"
#include "fixtures/TempDir.h"
#include "level/Colormap.h"
#include "writers/CmpWriter.h"

namespace {

std::string Describe(const TColormap& cmp) {
  return "version " + std::to_string(cmp.Version) + " flags " + std::to_string(cmp.Flags) +
         (cmp.HasTransparency() ? " with tables" : " without tables");
}

// What the reader makes of the colormap at `name`; the heap is looked at
// with what it read still alive, or after it refused the file.
std::string ReadColormapAt(const std::string& name, const char* row) {
  try {
    const TColormap cmp(OpenResourceFile(name));
    ExpectBoundedHeap(row);
    return Describe(cmp);
  } catch (const Exception& e) {
    ExpectBoundedHeap(row);
    return "error: " + Anonymous(e.Message, name, "NAME");
  }
}

TEST_F(DamagedFiles, Colormaps) {
  Colormap transparent;
  transparent.Transparency = true;
  const std::string plain = BuildCmp(), withTables = BuildCmp(transparent);
  const std::string cutLevels = "error: The light levels of NAME are cut short";
  const std::string cutTables = "error: The transparency tables of NAME are cut short";
  const struct Case {
    const char* name;
    std::string bytes;
    std::string read;
  } cases[] = {
      {"intact", plain, "version 30 flags 0 without tables"},
      {"intact, with tables", withTables, "version 30 flags 1 with tables"},
      {"binary garbage", Garbage(90000, 11), "error: NAME is not a CMP file"},
      {"CMP and binary garbage", "CMP " + Garbage(4096, 12), cutLevels},
      // Whatever the bytes of the parts are, every one is an index.
      {"CMP, flags 1 and garbage", PatchInt32(PatchInt32("CMP " + Garbage(90000, 13), 4, 7), 8, 1),
       "version 7 flags 1 with tables"},
      {"every flag set, no tables", PatchInt32(plain, 8, 0xFFFFFFFF), cutTables},
      {"every flag set, with tables", PatchInt32(withTables, 8, 0xFFFFFFFF),
       "version 30 flags 4294967295 with tables"},
      {"version -1", PatchInt32(plain, 4, 0xFFFFFFFF), "version 4294967295 flags 0 without tables"},
      {"tint of no number", PatchInt32(PatchInt32(plain, 12, 0x7FC00000), 16, 0x7F800000),
       "version 30 flags 0 without tables"},
      {"zero bytes after the magic", "CMP " + std::string(0x340, '\0'), cutLevels},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string file = dir.Write("damaged.cmp", c.bytes);
    const std::string archive = dir.Write(
        "cmps.gob", BuildGob({{"misc\\cmp\\damaged.cmp", c.bytes}, {"misc\\cmp\\next.cmp", std::string(70000, '\xEE')}}));
    EXPECT_EQ(ReadColormapAt(file, c.name), c.read);
    EXPECT_EQ(ReadColormapAt(archive + ">misc\\cmp\\damaged.cmp", c.name), c.read);
    CloseAllContainers();
  }
}

// The directory of a cut archive still claims the member whole: each part
// is refused where the archive ends, never read from past it.
TEST_F(DamagedFiles, ColormapsInACutArchive) {
  Colormap transparent;
  transparent.Transparency = true;
  const std::string withTables = BuildCmp(transparent);
  const std::vector<GobMember> members = {{"misc\\cmp\\dflt.cmp", withTables}};
  const std::size_t at = static_cast<std::size_t>(GobMemberOffset(members, 0));
  const struct Case {
    const char* name;
    std::size_t cutAt;
    std::string read;
  } cases[] = {
      {"inside the header", at + 20, "error: The palette of NAME is cut short"},
      {"inside the palette", at + kCmpPaletteAt + 5, "error: The palette of NAME is cut short"},
      {"inside the light levels", at + kCmpLightLevelsAt + 5, "error: The light levels of NAME are cut short"},
      {"inside the tables", at + kCmpTransparencyAt + 5, "error: The transparency tables of NAME are cut short"},
      {"one byte short", at + kCmpTransparencyEnd - 1, "error: The transparency tables of NAME are cut short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    GobOptions cut;
    cut.TruncateAt = c.cutAt;
    const std::string archive = dir.Write("cut.gob", BuildGob(members, cut));
    EXPECT_EQ(ReadColormapAt(archive + ">misc\\cmp\\dflt.cmp", c.name), c.read);
    CloseAllContainers();
  }
}

}  // namespace
