#include "level/Colormap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "core/Errors.h"
#include "files/ResourceLookup.h"
#include "fixtures/TempDir.h"
#include "writers/CmpWriter.h"
#include "writers/GobWriter.h"

namespace {

std::string Hex(const std::uint8_t* bytes, std::size_t count) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

std::string Num(float v) {
  std::string text = std::to_string(v);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

// The header, the first two colours, where index 200 goes at the darkest,
// a middle and the full light, and the first entries of the first and the
// last transparency table.
std::string Describe(const TColormap& cmp) {
  std::string out = "version " + std::to_string(cmp.Version) + " flags " + std::to_string(cmp.Flags) + " tint " +
                    Num(cmp.Tint[0]) + "/" + Num(cmp.Tint[1]) + "/" + Num(cmp.Tint[2]) + " palette " +
                    Hex(cmp.Palette.data(), 6) + " light " + std::to_string(cmp.Lit(0, 200)) + "/" +
                    std::to_string(cmp.Lit(31, 200)) + "/" + std::to_string(cmp.Lit(TColormap::kFullLight, 200));
  if (!cmp.HasTransparency()) return out + " no transparency";
  return out + " transparency " + Hex(cmp.TransparencyTable(0), 2) + "/" + Hex(cmp.TransparencyTable(255), 2);
}

// A message names the file it was read from: the cases name it NAME.
std::string Anonymous(std::string text, const std::string& name) {
  for (std::size_t at; (at = text.find(name)) != std::string::npos;) text.replace(at, name.size(), "NAME");
  return text;
}

TEST(Colormap, ReadsWhatItHoldsAndRefusesWhatIsCutShort) {
  Colormap tinted;
  tinted.Version = 20;
  tinted.Tint = {0.5f, 1.0f, 0.25f};
  Colormap transparent;
  transparent.Transparency = true;
  // Flags with other bits than the tables' one (as a later game's 16-bit
  // colormaps have): the tables follow only when bit 0 is set.
  Colormap otherBits;
  otherBits.Flags = 4;
  Colormap tablesAndOtherBits;
  tablesAndOtherBits.Transparency = true;
  tablesAndOtherBits.Flags = 5;

  const std::string plain = BuildCmp(), withTables = BuildCmp(transparent);
  const std::string light = "light 3/100/200";
  const struct Case {
    const char* name;
    std::string bytes;
    std::string read;  // what the reader made of it, as a file and as an archive member
  } cases[] = {
      {"without transparency tables", plain, "version 30 flags 0 tint 1/1/1 palette 00ff0001fe00 " + light +
                                                 " no transparency"},
      {"tinted, version 20", BuildCmp(tinted), "version 20 flags 0 tint 0.5/1/0.25 palette 00ff0001fe00 " + light +
                                                   " no transparency"},
      {"with transparency tables", withTables, "version 30 flags 1 tint 1/1/1 palette 00ff0001fe00 " + light +
                                                   " transparency 0001/ff00"},
      {"flags 4, no tables", BuildCmp(otherBits), "version 30 flags 4 tint 1/1/1 palette 00ff0001fe00 " + light +
                                                      " no transparency"},
      {"flags 5, tables", BuildCmp(tablesAndOtherBits), "version 30 flags 5 tint 1/1/1 palette 00ff0001fe00 " +
                                                            light + " transparency 0001/ff00"},
      // What follows the last part is not the colormap's.
      {"bytes after the light levels", plain + std::string(70000, '\x7F'),
       "version 30 flags 0 tint 1/1/1 palette 00ff0001fe00 " + light + " no transparency"},
      {"empty", "", "error: NAME is not a CMP file"},
      {"cut inside the magic", plain.substr(0, 3), "error: NAME is not a CMP file"},
      {"CMP!", "CMP!" + plain.substr(4), "error: NAME is not a CMP file"},
      {"cmp in lower case", "cmp " + plain.substr(4), "error: NAME is not a CMP file"},
      {"cut inside the header", plain.substr(0, 20), "error: The palette of NAME is cut short"},
      {"cut at the end of the header", plain.substr(0, kCmpPaletteAt), "error: The palette of NAME is cut short"},
      {"cut inside the palette", plain.substr(0, kCmpPaletteAt + 100), "error: The palette of NAME is cut short"},
      {"cut at the end of the palette", plain.substr(0, kCmpLightLevelsAt),
       "error: The light levels of NAME are cut short"},
      {"cut inside the light levels", plain.substr(0, kCmpLightLevelsAt + 1000),
       "error: The light levels of NAME are cut short"},
      {"light levels one byte short", plain.substr(0, kCmpTransparencyAt - 1),
       "error: The light levels of NAME are cut short"},
      {"flagged, without tables", withTables.substr(0, kCmpTransparencyAt),
       "error: The transparency tables of NAME are cut short"},
      {"cut inside the tables", withTables.substr(0, kCmpTransparencyAt + 300),
       "error: The transparency tables of NAME are cut short"},
      {"tables one byte short", withTables.substr(0, kCmpTransparencyEnd - 1),
       "error: The transparency tables of NAME are cut short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // As a file, and as an archive member followed by another member: the
    // colormap's parts are never read from its neighbour's bytes.
    const std::string file = dir.Write("damaged.cmp", c.bytes);
    const std::string archive = dir.Write(
        "cmps.gob", BuildGob({{"misc\\cmp\\damaged.cmp", c.bytes}, {"misc\\cmp\\next.cmp", std::string(70000, '\x11')}}));
    for (const std::string& name : {file, archive + ">misc\\cmp\\damaged.cmp"}) {
      std::string read;
      try {
        const TColormap cmp(OpenResourceFile(name));
        EXPECT_EQ(cmp.Name, name);
        read = Describe(cmp);
      } catch (const Exception& e) {
        read = "error: " + Anonymous(e.Message, name);
      }
      EXPECT_EQ(read, c.read) << name;
    }
    CloseAllContainers();
  }
}

TEST(Colormap, PartsAreTheFilesBytesAtTheirPlaces) {
  Colormap given;
  given.Transparency = true;
  given.Palette = std::string(768, '\0');
  given.Palette.replace(3 * 255, 3, "\x0A\x0B\x0C");
  given.LightLevels = std::string(64 * 256, '\0');
  given.LightLevels[63 * 256 + 255] = '\x2A';
  given.TransparencyTables = std::string(256 * 256, '\0');
  given.TransparencyTables[255 * 256 + 255] = '\x2B';
  const std::string bytes = BuildCmp(given);
  ASSERT_EQ(bytes.size(), kCmpTransparencyEnd);
  // Each last byte where the layout puts it.
  ASSERT_EQ(bytes.substr(kCmpLightLevelsAt - 3, 3), "\x0A\x0B\x0C");
  ASSERT_EQ(bytes[kCmpTransparencyAt - 1], '\x2A');
  ASSERT_EQ(bytes.back(), '\x2B');

  TempDir dir;
  const TColormap cmp(OpenResourceFile(dir.Write("given.cmp", bytes)));
  EXPECT_EQ(Hex(cmp.Palette.data() + 3 * 255, 3), "0a0b0c");
  EXPECT_EQ(cmp.Lit(TColormap::kFullLight, 255), 0x2A);
  EXPECT_EQ(cmp.Lit(TColormap::kFullLight, 254), 0);
  EXPECT_EQ(cmp.TransparencyTable(255)[255], 0x2B);
  // Outside the 64 levels and the 256 tables, and tables a colormap has not.
  EXPECT_THROW(cmp.LightLevel(TColormap::kLightLevels), EListError);
  EXPECT_THROW(cmp.TransparencyTable(TColormap::kTransparencyTables), EListError);
  const TColormap plain(OpenResourceFile(dir.Write("plain.cmp", BuildCmp())));
  EXPECT_THROW(plain.TransparencyTable(0), EListError);
}

TEST(Colormap, ANameIsLookedForWhereTheGameKeepsColormaps) {
  TempDir dir;
  Colormap archived, loose;
  archived.Version = 1;
  loose.Version = 2;
  const std::string gob = dir.Write("game\\Resource\\Res2.gob", BuildGob({{"misc\\cmp\\dflt.cmp", BuildCmp(archived)},
                                                                          {"misc\\cmp\\only.cmp", BuildCmp(archived)}}));
  dir.Write("root\\misc\\cmp\\dflt.cmp", BuildCmp(loose));
  TResourcePaths paths;
  paths.ModelRootDir = dir.Path("root") + "/";
  paths.GameGobPath = gob;
  // Loose under the model root first, then in the game's archive; a path or
  // a container path as it is.
  EXPECT_EQ(ReadColormap(paths, "dflt.cmp").Version, 2u);
  EXPECT_EQ(ReadColormap(paths, "only.cmp").Version, 1u);
  EXPECT_EQ(ReadColormap(paths, gob + ">misc\\cmp\\dflt.cmp").Version, 1u);
  EXPECT_EQ(ReadColormap(paths, dir.Path("root\\misc\\cmp\\dflt.cmp")).Version, 2u);
  EXPECT_THROW(ReadColormap(paths, "missing.cmp"), Exception);
  CloseAllContainers();
}

}  // namespace
