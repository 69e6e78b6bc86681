// Damaged levels (JKL): what the level reader makes of them. The saver does
// not show levels yet, so a row pins the reader alone: the lists it read,
// or the refusal it raised, and that no count made it allocate beyond the
// file.
#include <string>

#include "core/Errors.h"
#include "fixtures/TempDir.h"
#include "level/Level.h"
#include "reliability/DamagedFiles.h"
#include "writers/LevelTextWriter.h"

namespace {

// Two boxes, 4 templates (one based on a template listed after it), 3 things.
std::string BaseLevelText() {
  JklLevel level = BoxRowLevel(2);
  level.Adjoins = {"0x7 1 0.000000", "0x7 0 .5"};
  level.Templates.push_back("+crate _crate2 size=0.1");
  level.Templates.push_back("_crate2 none type=cog model3d=crate.3do");
  level.Things.push_back("+crate crate1 1 -.5 -0.000000 0 0 0 1");
  level.ThingsRoom = 1500;
  return BuildJkl(level);
}

std::string Describe(const TLevel& level) {
  TLevelVector min, max;
  level.Bounds(min, max);
  return std::to_string(level.Materials.size()) + " materials " + std::to_string(level.Vertices.size()) + " vertices " +
         std::to_string(level.Adjoins.size()) + " adjoins " + std::to_string(level.Surfaces.size()) + " surfaces " +
         std::to_string(level.Corners.size()) + " corners " + std::to_string(level.Sectors.size()) + " sectors " +
         std::to_string(level.Templates.size()) + " templates " + std::to_string(level.Things.size()) +
         " things, bounds " + Joined({Num(min.X), Num(min.Y), Num(min.Z), Num(max.X), Num(max.Y), Num(max.Z)}, " ");
}

struct LevelCase {
  const char* name;
  std::string text;
  std::string read;  // what the reader made of it, or "refused: " and its message
};

TEST(DamagedLevels, Levels) {
  const std::string k = BaseLevelText();
  const std::string whole =
      "2 materials 16 vertices 2 adjoins 12 surfaces 48 corners 2 sectors 4 templates 3 things, bounds 0 0 0 2 1 1";
  const std::string none =
      "0 materials 0 vertices 0 adjoins 0 surfaces 0 corners 0 sectors 0 templates 0 things, bounds 0 0 0 0 0 0";
  const LevelCase cases[] = {
      {"intact", k, whole},
      {"empty", "", none},
      {"cut before GEORESOURCE", CutBefore(k, "SECTION: GEORESOURCE"),
       "2 materials 0 vertices 0 adjoins 0 surfaces 0 corners 0 sectors 0 templates 0 things, bounds 0 0 0 0 0 0"},
      {"cut inside the vertices", CutBefore(k, "5: 1.000000"),
       "2 materials 5 vertices 0 adjoins 0 surfaces 0 corners 0 sectors 0 templates 0 things, bounds 0 0 0 1 1 1"},
      {"cut after the surfaces' header", CutAfter(k, "World surfaces 12\n"),
       "2 materials 16 vertices 2 adjoins 0 surfaces 0 corners 0 sectors 0 templates 0 things, bounds 0 0 0 2 1 1"},
      {"cut before the normals", CutBefore(k, "#--- Surface normals"),
       "2 materials 16 vertices 2 adjoins 12 surfaces 48 corners 0 sectors 0 templates 0 things, bounds 0 0 0 2 1 1"},
      {"cut before SECTORS", CutBefore(k, "Section: SECTORS"),
       "2 materials 16 vertices 2 adjoins 12 surfaces 48 corners 0 sectors 0 templates 0 things, bounds 0 0 0 2 1 1"},
      {"cut inside a sector", CutAfter(k, "RADIUS 1.5\n"),
       "2 materials 16 vertices 2 adjoins 12 surfaces 48 corners 1 sectors 0 templates 0 things, bounds 0 0 0 2 1 1"},
      {"cut before the things", CutBefore(k, "Section: Things"),
       "2 materials 16 vertices 2 adjoins 12 surfaces 48 corners 2 sectors 4 templates 0 things, bounds 0 0 0 2 1 1"},
      // Counts far beyond the file, and below zero.
      {"World vertices 2000000000", Replace(k, "World vertices 16", "World vertices 2000000000"), whole},
      // The normals read as surfaces: "0: 0 0 1" lacks a geometry mode.
      {"World surfaces 2000000000", Replace(k, "World surfaces 12", "World surfaces 2000000000"),
       "refused: LEVEL line 67: the geometry mode is missing"},
      {"World surfaces 11", Replace(k, "World surfaces 12", "World surfaces 11"),
       "refused: LEVEL line 64: '0x4' is not a number"},
      {"World things 2000000000", Replace(k, "World things 1500", "World things 2000000000"), whole},
      {"World templates 2000000000", Replace(k, "World templates 4", "World templates 2000000000"), whole},
      {"World sectors -5", Replace(k, "World sectors 2", "World sectors -5"),
       "2 materials 16 vertices 2 adjoins 12 surfaces 48 corners 0 sectors 4 templates 0 things, bounds 0 0 0 2 1 1; "
       "reported: LEVEL line 140: thing 'player0' left out: its sector 0 does not exist, LEVEL line 141: thing "
       "'player1' left out: its sector 1 does not exist, LEVEL line 142: thing 'crate1' left out: its sector 1 does "
       "not exist"},
      {"World adjoins -1", Replace(k, "World adjoins 2", "World adjoins -1"),
       "2 materials 16 vertices 0 adjoins 12 surfaces 48 corners 2 sectors 4 templates 3 things, bounds 0 0 0 2 1 1"},
      {"VERTICES 2000000000", Replace(k, "VERTICES 8", "VERTICES 2000000000"), whole},
      {"a surface of 2000000000 corners", Replace(k, "0.000000\t4 0,0", "0.000000\t2000000000 0,0"),
       "refused: LEVEL line 53: a surface has 2000000000 corners (3 to 24 are possible)"},
      // Garbage, zero bytes, endless lines.
      {"binary garbage", Garbage(65536, 7), none},
      {"garbage in a section passed over", Insert(k, "SECTION: MATERIALS", Garbage(4096, 8) + "\n"), whole},
      {"a zero byte inside a vertex",
       Replace(k, "0: 0.000000 0.000000 0.000000", WithZero("0: 0.000000", " 0.000000 0.000000")),
       "refused: LEVEL line 25: y is missing"},
      {"a line of 100,000 characters", Insert(k, "SECTION: MATERIALS", kLongLine + "\n"), whole},
      {"a vertex of 100,000 digits", Replace(k, "0: 0.000000 0.000000 0.000000", "0: " + kLongDigits + " 0 0"),
       "refused: LEVEL line 25: '9999999999999999999999999999999999999999...' (4093 characters) is not a number"},
      {"a vertex line of 100,000 blanks", Replace(k, "0: 0.000000 0.000000 0.000000", "0: 0 0 0" + kLongBlanks + "9"),
       whole},
      // Numbers no float holds.
      {"nan and inf in a vertex", Replace(k, "0: 0.000000 0.000000 0.000000", "0: nan inf -inf"),
       "refused: LEVEL line 25: 'nan' is not a number"},
      {"1e309 in a vertex", Replace(k, "0: 0.000000 0.000000 0.000000", "0: 1e309 0 0"),
       "refused: LEVEL line 25: '1e309' is not a number"},
      {"1e308 in a vertex", Replace(k, "0: 0.000000 0.000000 0.000000", "0: 1e308 -1e308 0"),
       "2 materials 16 vertices 2 adjoins 12 surfaces 48 corners 2 sectors 4 templates 3 things, bounds 0 -1e+308 0 "
       "1e+308 1 1"},
  };
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.Write("damaged.jkl", c.text);
    std::string read;
    {
      MessageRecorder messages;
      try {
        const std::unique_ptr<TLevel> level = ReadLevelFile(path, TResourcePaths{});
        ExpectBoundedHeap(c.name);
        read = Anonymous(Describe(*level) + messages.Text(), path, "LEVEL");
      } catch (const Exception& e) {
        ExpectBoundedHeap(c.name);
        read = "refused: " + Anonymous(e.Message, path, "LEVEL");
      }
    }
    EXPECT_EQ(read, c.read);
  }
}

}  // namespace
