/*
 * Checks how an app's install folder name is taken out of its manifest, first from text in memory
 * and then from files on disk. A table of manifests (whole, cut short, corrupted, or naming
 * something other than a plain folder) runs through ReadSteamAppInstallDir. The second test writes
 * manifests into a temporary folder and passes them to the file reader, which adds a size cap.
 * Both readers answer with an empty string when they have no usable name, so a missing file, early
 * damage and a refused name look alike to the caller.
 */
#include "files/SteamAppManifest.h"

#include <gtest/gtest.h>

#include <string>

#include "fixtures/FakeSteam.h"
#include "fixtures/TempDir.h"

namespace {

// Builds the nesting cases. Opening and closing pieces are repeated equally often, so the braces
// balance and depth alone decides the result. AppState's own brace takes a level too:
// kMaxManifestNesting - 1 blocks inside it still pass, one more does not.
std::string Repeated(const std::string& piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// The folder an app's manifest names, and manifests damaged the ways a file
// from outside is: a name read completely before the damage counts, none
// after it; a name that would lead out of steamapps\common is none.
TEST(SteamAppManifest, NamesTheInstallFolderUpToAnyDamage) {
  // Also the source of the cut cases, which end it at the first match of a word. Each word has to
  // occur in this text, because substr given npos returns the whole manifest and nothing would be
  // cut.
  const std::string asSteamWrites = AppManifestNaming("32380", "Star Wars Jedi Knight");
  const std::string before = "\"AppState\" { \"appid\" \"32390\" ";
  struct Case {
    const char* label;
    // A std::string and not a C string, so the case with a NUL keeps what follows it: the reader
    // gets X, NUL, Y.
    std::string text;
    const char* installDir;
  } const cases[] = {
      {"as Steam writes it", asSteamWrites, "Star Wars Jedi Knight"},
      {"keys of any case, a byte order mark, comments",
       "\xEF\xBB\xBF// by hand\n\"appstate\"{\"INSTALLDIR\"\"Jedi Knight Mysteries of the Sith\"}",
       "Jedi Knight Mysteries of the Sith"},
      {"escaped quotes, bytes beyond ASCII", before + "\"installdir\" \"Jedi \\\"\xc3\xa9t\xc3\xa9\\\"\" }",
       "Jedi \"\xc3\xa9t\xc3\xa9\""},
      {"the first of two", before + "\"installdir\" \"First\" \"installdir\" \"Second\" }", "First"},
      {"after the depots", before + "\"InstalledDepots\" { \"1\" { \"size\" \"2\" } } \"installdir\" \"Late\" }",
       "Late"},
      {"only inside a depot: no folder of the app's",
       before + "\"InstalledDepots\" { \"1\" { \"installdir\" \"Depot\" } } }", ""},
      {"none", before + "}", ""},

      {"cut after the name", asSteamWrites.substr(0, asSteamWrites.find("InstalledDepots")), "Star Wars Jedi Knight"},
      {"cut inside the name", asSteamWrites.substr(0, asSteamWrites.find("Jedi")), ""},
      {"cut before the name", asSteamWrites.substr(0, asSteamWrites.find("installdir")), ""},
      {"binary bytes before the name", before + "\x01\xff \"installdir\" \"X\" }", ""},
      {"binary bytes after the name", before + "\"installdir\" \"X\" \x01\xff }", "X"},
      {"a NUL in the name", before + "\"installdir\" \"X" + std::string(1, '\0') + "Y\" }", ""},
      {"nesting deeper than Steam's files before the name",
       before + Repeated("\"x\" { ", kMaxManifestNesting) + Repeated("} ", kMaxManifestNesting) +
           "\"installdir\" \"X\" }",
       ""},
      {"nesting as deep as allowed before the name",
       before + Repeated("\"x\" { ", kMaxManifestNesting - 1) + Repeated("} ", kMaxManifestNesting - 1) +
           "\"installdir\" \"X\" }",
       "X"},
      {"another file", "\"libraryfolders\" { \"installdir\" \"X\" }", ""},
      {"no block after the name", "\"AppState\" \"installdir\" \"X\"", ""},
      {"empty", "", ""},

      {"an empty name", before + "\"installdir\" \"\" }", ""},
      {"the folder itself", before + "\"installdir\" \".\" }", ""},
      {"climbing out", before + "\"installdir\" \"..\" }", ""},
      {"a path", before + "\"installdir\" \"..\\\\..\\\\Windows\" }", ""},
      {"a path with slashes", before + "\"installdir\" \"a/b\" }", ""},
      {"a drive", before + "\"installdir\" \"C:Games\" }", ""},
      {"a line end", before + "\"installdir\" \"Jedi\nKnight\" }", ""},
      {"a refused name is still the first", before + "\"installdir\" \"..\" \"installdir\" \"Second\" }", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(ReadSteamAppInstallDir(c.text), c.installDir);
  }
}

TEST(SteamAppManifestFile, ReadsAFileOnDiskUpToItsCap) {
  TempDir dir;
  EXPECT_EQ(SteamAppManifestName("32390"), "appmanifest_32390.acf");
  // This write also creates the steamapps folder that the folder check below needs.
  EXPECT_EQ(ReadSteamAppInstallDirFile(dir.Write("steamapps/appmanifest_32380.acf",
                                                 AppManifestNaming("32380", "Star Wars Jedi Knight"))),
            "Star Wars Jedi Knight");
  EXPECT_EQ(ReadSteamAppInstallDirFile(dir.Path("steamapps/appmanifest_1.acf")), "");
  EXPECT_EQ(ReadSteamAppInstallDirFile(dir.Path("steamapps")), "");  // a folder

  // A name past the cap is cut off with the file.
  const std::string filler = "// " + std::string(kMaxAppManifestBytes, '.') + "\n";
  // The filler comment alone is longer than the cap, so the cut falls inside it and installdir
  // lies wholly beyond.
  EXPECT_EQ(ReadSteamAppInstallDirFile(dir.Write("big.acf", "\"AppState\" { " + filler + "\"installdir\" \"X\" }")),
            "");
  // With the same filler after the name, the cut takes only the rest of the comment and the
  // closing brace, neither of which the name depends on.
  EXPECT_EQ(ReadSteamAppInstallDirFile(dir.Write("big2.acf", "\"AppState\" { \"installdir\" \"X\" " + filler + "}")),
            "X");
}

}  // namespace
