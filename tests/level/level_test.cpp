#include "level/Level.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Errors.h"
#include "core/Messages.h"
#include "fixtures/TempDir.h"
#include "writers/LevelTextWriter.h"

namespace {

struct Loaded {
  std::unique_ptr<TLevel> Level;
  std::vector<std::string> Messages;
};

Loaded LoadText(const std::string& text) {
  TempDir dir;
  Loaded result;
  const TMessageSink previous =
      SetMessageSink([&](std::uint8_t, const std::string& message) { result.Messages.push_back(message); });
  try {
    result.Level = ReadLevelFile(dir.Write("level.jkl", text), TResourcePaths{});
  } catch (...) {
    SetMessageSink(previous);
    throw;
  }
  SetMessageSink(previous);
  return result;
}

// The message of the refusal, or "" when the text was read.
std::string RefusalOf(const std::string& text) {
  try {
    LoadText(text);
  } catch (const Exception& e) {
    return e.Message;
  }
  return "";
}

// The 1-based number of the line holding `marker` (its first occurrence).
int LineOf(const std::string& text, const std::string& marker) {
  const std::size_t at = text.find(marker);
  EXPECT_NE(at, std::string::npos) << marker;
  int line = 1;
  for (std::size_t i = 0; i < at; ++i) line += text[i] == '\n';
  return line;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Two boxes side by side: 16 vertices, 12 surfaces of 4 corners, 2 sectors,
// 2 templates, 2 things; a third template with a base listed after it.
JklLevel BaseLevel() {
  JklLevel level = BoxRowLevel(2);
  level.Adjoins = {"0x7 1 0.000000", "0x7 0 .5"};
  level.Templates.push_back("+crate _crate2 size=0.1");
  level.Templates.push_back("_crate2 none type=cog model3d=crate.3do size=0.2");
  level.Things.push_back("+crate crate1 1 -.5 -0.000000 0 0 0 1 model3d=box.3do");
  return level;
}

TEST(LevelReader, ReadsEveryListWithItsValues) {
  const Loaded loaded = LoadText(BuildJkl(BaseLevel()));
  const TLevel& level = *loaded.Level;
  EXPECT_TRUE(loaded.Messages.empty());
  EXPECT_EQ(level.FileName, "level.jkl");

  ASSERT_EQ(level.Materials.size(), 2u);
  EXPECT_EQ(level.Materials[1].Name, "wall.mat");
  EXPECT_EQ(level.Materials[1].XTile, 2.0f);
  EXPECT_EQ(level.Colormaps, std::vector<std::string>{"dflt.cmp"});
  ASSERT_EQ(level.Vertices.size(), 16u);
  EXPECT_EQ(level.Vertices[14].X, 2.0);
  EXPECT_EQ(level.Vertices[14].Z, 1.0);
  ASSERT_EQ(level.TextureVertices.size(), 4u);
  EXPECT_EQ(level.TextureVertices[2].U, 64.0f);
  ASSERT_EQ(level.Adjoins.size(), 2u);
  EXPECT_EQ(level.Adjoins[1].Flags, 7u);
  EXPECT_EQ(level.Adjoins[1].Mirror, 0);
  EXPECT_EQ(level.Adjoins[1].Distance, 0.5f);

  ASSERT_EQ(level.Surfaces.size(), 12u);
  EXPECT_EQ(level.Corners.size(), 48u);
  const TLevelSurface& s = level.Surfaces[7];
  EXPECT_EQ(s.Material, 1);
  EXPECT_EQ(s.SurfaceFlags, 4u);
  EXPECT_EQ(s.GeoMode, 4);
  EXPECT_EQ(s.LightMode, 3);
  EXPECT_EQ(s.Adjoin, -1);
  EXPECT_EQ(s.FirstCorner, 28);
  EXPECT_EQ(s.CornerCount, 4);
  EXPECT_EQ(s.Normal.Z, -1.0);  // the ceiling, facing down into its box
  EXPECT_EQ(level.Corners[28].Vertex, 12);
  EXPECT_EQ(level.Corners[29].TextureVertex, 1);
  EXPECT_EQ(level.Corners[29].Intensity, 0.8f);

  ASSERT_EQ(level.Sectors.size(), 2u);
  const TLevelSector& sector = level.Sectors[1];
  EXPECT_EQ(sector.Flags, 0x1000u);
  EXPECT_EQ(sector.AmbientLight, 0.5f);
  EXPECT_EQ(sector.Radius, 1.5f);
  EXPECT_EQ(sector.BoundMax.Y, 1.0);
  EXPECT_EQ(sector.Vertices, (std::vector<std::int32_t>{8, 9, 10, 11, 12, 13, 14, 15}));
  EXPECT_EQ(sector.FirstSurface, 6);
  EXPECT_EQ(sector.SurfaceCount, 6);

  ASSERT_EQ(level.Templates.size(), 4u);
  ASSERT_EQ(level.Things.size(), 3u);
  EXPECT_EQ(level.SkippedThings, 0);
  const TLevelThing& thing = level.Things[1];
  EXPECT_EQ(thing.Name, "player1");
  EXPECT_EQ(thing.Position.X, 1.5);
  EXPECT_EQ(thing.Yaw, 90.0);
  EXPECT_EQ(thing.Sector, 1);
  EXPECT_EQ(thing.Template, 1);
  EXPECT_EQ(thing.Params, (TLevelParams{{"thingflags", "0x400"}}));

  TLevelVector min, max;
  level.Bounds(min, max);
  EXPECT_EQ(min.X, 0.0);
  EXPECT_EQ(max.X, 2.0);
  EXPECT_EQ(max.Z, 1.0);
}

TEST(LevelReader, TemplatesInheritFromTheirBase) {
  const Loaded loaded = LoadText(BuildJkl(BaseLevel()));
  const TLevel& level = *loaded.Level;
  // walkplayer's own type wins over its base's; its model is its own.
  EXPECT_EQ(level.TemplateValue(1, "type"), "player");
  EXPECT_EQ(level.TemplateValue(0, "type"), "actor");
  EXPECT_EQ(level.ThingModel(0), "ky.3do");
  // +crate takes model3d from a base listed after it, and keeps its own size.
  EXPECT_EQ(level.Templates[2].Base, 3);
  EXPECT_EQ(level.TemplateValue(2, "model3d"), "crate.3do");
  EXPECT_EQ(level.TemplateValue(2, "size"), "0.1");
  EXPECT_EQ(level.TemplateValue(2, "mass"), "");
  // A thing's own model3d wins over its template's.
  EXPECT_EQ(level.ThingModel(2), "box.3do");
}

// The same level spelled as real writers spell it reads the same.
TEST(LevelReader, ReadsTheSpellingsRealFilesUse) {
  const std::string base = BuildJkl(BaseLevel());
  const std::vector<std::pair<const char*, std::function<std::string(std::string)>>> spellings = {
      {"CR LF line ends",
       [](std::string t) {
         std::string out;
         for (const char c : t) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
         return out;
       }},
      {"keywords in lower case",
       [](std::string t) {
         for (const char* word : {"SECTION: MATERIALS", "World materials", "SECTOR 1", "FLAGS 0x1000", "AMBIENT LIGHT",
                                  "VERTICES 8", "SURFACES 6", "Section: Things"}) {
           std::string lower = word;
           for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
           std::size_t at = 0;
           while ((at = t.find(word, at)) != std::string::npos) t.replace(at, lower.size(), lower);
         }
         return t;
       }},
      {"tabs, several spaces and comments at line ends",
       [](std::string t) {
         t = Replace(t, "0: 0.000000 0.000000", "0:\t 0.000000   0.000000 ");
         t = Replace(t, "World surfaces 12", "World\tsurfaces   12   # the surfaces");
         t = Replace(t, "SURFACES 6 6", "  SURFACES\t6 6\t# its surfaces");
         t = Replace(t, "\nend\n\nSection: Things", "\n  END  \n\nSection: Things");
         return Replace(t, "\n\nSECTOR 1", "\n# a comment line\n   \t\nSECTOR 1");
       }},
      {"a corner written apart", [](std::string t) { return Replace(t, " 12,0 ", " 12, 0 "); }},
      {"a section without its colon's space",
       [](std::string t) { return Replace(t, "Section: SECTORS", "SECTION:SECTORS"); }},
      {"header counts far beyond the entries (the room the game reserves)",
       [](std::string t) {
         t = Replace(t, "World things 3", "World things 1500");
         t = Replace(t, "World templates 4", "World templates 2000000000");
         return Replace(t, "World materials 2", "World materials 99999999");
       }},
  };
  for (const auto& [name, spell] : spellings) {
    SCOPED_TRACE(name);
    const std::string text = spell(base);
    const Loaded loaded = LoadText(text);
    const TLevel& level = *loaded.Level;
    EXPECT_EQ(level.Materials.size(), 2u);
    EXPECT_EQ(level.Vertices.size(), 16u);
    EXPECT_EQ(level.Surfaces.size(), 12u);
    EXPECT_EQ(level.Corners.size(), 48u);
    EXPECT_EQ(level.Corners[28].Vertex, 12);
    EXPECT_EQ(level.Corners[28].TextureVertex, 0);
    EXPECT_EQ(level.Sectors.size(), 2u);
    EXPECT_EQ(level.Sectors[1].SurfaceCount, 6);
    EXPECT_EQ(level.Sectors[1].Flags, 0x1000u);
    EXPECT_EQ(level.Templates.size(), 4u);
    EXPECT_EQ(level.Things.size(), 3u);
    EXPECT_EQ(level.Things[2].Position.Y, -0.5);
    // A count far beyond the file makes no room for what it claims.
    EXPECT_LT(level.Templates.capacity(), 100000u);
    EXPECT_LT(level.Materials.capacity(), 100000u);
  }
}

// Material -1 draws nothing, adjoin -1 is a solid wall, texture vertex -1
// is an untextured corner: all three are read.
TEST(LevelReader, TakesMinusOneWhereItMeansNone) {
  JklLevel level = BaseLevel();
  level.Surfaces[0] = "-1 0x0 0x0 0 0 0 -1 0 3 0,-1 1,-1 2,-1 0 0 0";
  level.Surfaces[1] = "0 0x0 0x0 4 3 1 0 0 3 0,0 1,1 2,2 0 0 0";
  const Loaded loaded = LoadText(BuildJkl(level));
  const TLevel& read = *loaded.Level;
  EXPECT_EQ(read.Surfaces[0].Material, -1);
  EXPECT_EQ(read.Surfaces[0].Adjoin, -1);
  EXPECT_EQ(read.Corners[0].TextureVertex, -1);
  EXPECT_EQ(read.Surfaces[1].Adjoin, 0);
  EXPECT_EQ(read.Corners.size(), 46u);
}

// Each index that names what the level does not hold is refused, with the
// file's name and the line that names it.
TEST(LevelReader, RefusesIndicesOutOfRangeNamingTheLine) {
  struct Case {
    const char* Name;
    std::string Edited;   // the text with its fault
    std::string Marker;   // text on the faulty line
    std::string Message;  // part of the refusal
  };
  const std::string base = BuildJkl(BaseLevel());
  const std::string surface = "0\t0x4\t0x4\t4\t3\t1\t-1\t0.000000\t4 0,0 1,1 2,2 3,3";
  auto editSurface = [&](const std::string& to) { return Replace(base, surface, to); };
  const std::vector<Case> cases = {
      {"a corner's vertex", editSurface("0\t0x4\t0x4\t4\t3\t1\t-1\t0.000000\t4 0,0 16,1 2,2 3,3"), "16,1",
       "vertex 16 does not exist (the level has 16 vertices)"},
      {"a corner's texture vertex", editSurface("0\t0x4\t0x4\t4\t3\t1\t-1\t0.000000\t4 0,0 1,4 2,2 3,3"), "1,4",
       "texture vertex 4 does not exist (the level has 4 texture vertices)"},
      {"a material", editSurface("2\t0x4\t0x4\t4\t3\t1\t-1\t0.000000\t4 0,0 1,1 2,2 3,3"), "2\t0x4",
       "material 2 does not exist (the level has 2 materials)"},
      {"an adjoin", editSurface("0\t0x4\t0x4\t4\t3\t1\t2\t0.000000\t4 0,0 1,1 2,2 3,3"), "1\t2\t0.0",
       "adjoin 2 does not exist (the level has 2 adjoins)"},
      {"a negative adjoin", editSurface("0\t0x4\t0x4\t4\t3\t1\t-2\t0.000000\t4 0,0 1,1 2,2 3,3"), "1\t-2\t0.0",
       "adjoin -2 does not exist"},
      {"an adjoin's mirror", Replace(base, "0x7 0 .5", "0x7 5 .5"), "0x7 5 .5",
       "mirror adjoin 5 does not exist (the level has 2 adjoins)"},
      {"a sector's surfaces", Replace(base, "SURFACES 6 6", "SURFACES 6 7"), "SURFACES 6 7",
       "surfaces 6 to 12 do not exist (the level has 12 surfaces)"},
      {"a sector's vertex", Replace(base, "7: 15\n", "7: 99\n"), "7: 99", "vertex 99 does not exist"},
      {"a sector's colormap", Replace(base, "COLORMAP 0", "COLORMAP 1"), "COLORMAP 1",
       "colormap 1 does not exist (the level has 1 colormaps)"},
      {"a template's base", Replace(base, "+crate _crate2", "+crate _crate3"), "+crate _crate3",
       "base template '_crate3' does not exist"},
      {"a word that is no number", editSurface("0\t0x4\t0x4\t4\t3\t1\t-1\tbright\t4 0,0 1,1 2,2 3,3"), "bright",
       "'bright' is not a number"},
      {"a surface of two corners", editSurface("0\t0x4\t0x4\t4\t3\t1\t-1\t0.000000\t2 0,0 1,1"), "2 0,0 1,1",
       "a surface has 2 corners"},
      {"a surface with fewer corners than its count",
       Replace(base, surface + " 0.8 0.8 0.8 0.8", "0\t0x4\t0x4\t4\t3\t1\t-1\t0.000000\t4 0,0 1,1 2,2"),
       "4 0,0 1,1 2,2", "a corner is missing"},
      {"a corner without its comma", editSurface("0\t0x4\t0x4\t4\t3\t1\t-1\t0.000000\t4 0,0 1 1 2,2 3,3"), "4 0,0 1 1",
       "a corner is not written vertex,texvertex"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string message = RefusalOf(c.Edited);
    EXPECT_NE(message.find("level.jkl line " + std::to_string(LineOf(c.Edited, c.Marker)) + ": "), std::string::npos)
        << message;
    EXPECT_NE(message.find(c.Message), std::string::npos) << message;
  }
}

TEST(LevelReader, RefusesTemplatesThatAreTheirOwnBase) {
  for (const std::vector<std::string>& templates : std::vector<std::vector<std::string>>{
           {"_walk none type=actor", "walkplayer _walk", "loopa loopb", "loopb loopc", "loopc loopa"},
           {"_walk none type=actor", "walkplayer walkplayer model3d=ky.3do"}}) {
    JklLevel level = BoxRowLevel(1);
    level.Templates = templates;
    const std::string text = BuildJkl(level);
    const std::string message = RefusalOf(text);
    const std::string& looping = templates.size() == 5 ? templates[2] : templates[1];
    EXPECT_NE(message.find("level.jkl line " + std::to_string(LineOf(text, looping)) + ": "), std::string::npos)
        << message;
    EXPECT_NE(message.find("is its own base"), std::string::npos) << message;
  }
}

// A thing whose template or sector does not exist is left out, counted and
// reported; the things around it stay.
TEST(LevelReader, LeavesOutThingsOfNoTemplateOrSector) {
  JklLevel level = BaseLevel();
  level.Things.push_back("ghost ghost1 0 0 0 0 0 0 0");
  level.Things.push_back("walkplayer lost 0 0 0 0 0 0 7");
  level.Things.push_back("walkplayer last 0 0 0 0 0 0 1");
  const Loaded loaded = LoadText(BuildJkl(level));
  ASSERT_EQ(loaded.Level->Things.size(), 4u);
  EXPECT_EQ(loaded.Level->Things[3].Name, "last");
  EXPECT_EQ(loaded.Level->SkippedThings, 2);
  ASSERT_EQ(loaded.Messages.size(), 2u);
  EXPECT_NE(loaded.Messages[0].find("thing 'ghost1' left out: its template 'ghost' does not exist"), std::string::npos)
      << loaded.Messages[0];
  EXPECT_NE(loaded.Messages[1].find("its sector 7 does not exist"), std::string::npos) << loaded.Messages[1];
}

// Lists cut short by the end of the file or by the next section end there;
// nothing is made up for the entries a header still claims.
TEST(LevelReader, ListsEndWhereTheFileEnds) {
  const std::string base = BuildJkl(BaseLevel());
  const std::size_t fifthVertex = base.find("\n5: ", base.find("World vertices")) + 1;
  const Loaded loaded = LoadText(base.substr(0, fifthVertex));
  EXPECT_EQ(loaded.Level->Vertices.size(), 5u);
  EXPECT_EQ(loaded.Level->Surfaces.size(), 0u);
  EXPECT_LE(loaded.Level->Vertices.capacity(), 16u);

  // A section line in the middle of the vertices ends them; the surfaces
  // after it belong to that section and are passed over, so the first
  // sector names surfaces the level does not hold.
  std::string cut = base;
  const std::size_t ninthVertex = base.find("\n8: ", base.find("World vertices")) + 1;
  cut.replace(ninthVertex, base.find('\n', ninthVertex) - ninthVertex, "SECTION: COPYRIGHT");
  const std::string message = RefusalOf(cut);
  EXPECT_NE(message.find("level.jkl line " + std::to_string(LineOf(cut, "SURFACES 0 6")) +
                         ": surfaces 0 to 5 do not exist (the level has 0 surfaces)"),
            std::string::npos)
      << message;
}

}  // namespace
