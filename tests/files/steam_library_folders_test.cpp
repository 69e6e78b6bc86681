/*
 * Checks how the paths of Steam's libraries are read from its library list, in the current form,
 * where a numbered key holds a block with a path, and in the older one, where the numbered key
 * holds the path itself. A table of small texts covers syntax and damage, a second test covers
 * very large lists and the cap on the number of paths, and a third covers files on disk and the
 * cap on their size. Results are compared as whole vectors, so order and count matter as much as
 * the paths. The in-memory reader has no size cap of its own, which the last test uses to tell the
 * two readers apart.
 */
#include "files/SteamLibraryFolders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/TempDir.h"

namespace {

using Paths = std::vector<std::string>;

// Today's form, as Steam writes it (tabs, every library a block, Steam's own
// folder first, apps and their sizes inside).
const std::string kNewForm =
    "\"libraryfolders\"\n"
    "{\n"
    "\t\"0\"\n"
    "\t{\n"
    "\t\t\"path\"\t\t\"C:\\\\Program Files (x86)\\\\Steam\"\n"
    "\t\t\"label\"\t\t\"\"\n"
    "\t\t\"contentid\"\t\t\"4815162342\"\n"
    "\t\t\"totalsize\"\t\t\"0\"\n"
    "\t\t\"update_clean_bytes_tally\"\t\t\"2024\"\n"
    "\t\t\"time_last_update_corruption\"\t\t\"0\"\n"
    "\t\t\"apps\"\n"
    "\t\t{\n"
    "\t\t\t\"228980\"\t\t\"1\"\n"
    "\t\t}\n"
    "\t}\n"
    "\t\"1\"\n"
    "\t{\n"
    "\t\t\"path\"\t\t\"D:\\\\SteamLibrary\"\n"
    "\t\t\"label\"\t\t\"games\"\n"
    "\t\t\"apps\"\n"
    "\t\t{\n"
    "\t\t\t\"32380\"\t\t\"612345678\"\n"
    "\t\t}\n"
    "\t}\n"
    "}\n";

// The form before 2021: the other libraries as plain values among others.
const std::string kOldForm =
    "\"LibraryFolders\"\n"
    "{\n"
    "\t\"TimeNextStatsReport\"\t\t\"1600000000\"\n"
    "\t\"ContentStatsID\"\t\t\"-1234567890\"\n"
    "\t\"1\"\t\t\"D:\\\\SteamLibrary\"\n"
    "\t\"2\"\t\t\"E:\\\\Games\\\\Steam\"\n"
    "}\n";

// Reserves the full length first because some callers ask for 50000 or 100000 pieces. Zero times
// gives an empty string.
std::string Repeat(const std::string& piece, std::size_t times) {
  std::string text;
  text.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// The library paths of every form, and of files damaged the ways a file
// from outside is: what was listed completely before the damage is kept,
// nothing after it.
TEST(SteamLibraryFolders, ListsTheLibraryPathsUpToAnyDamage) {
  // A complete library entry that most damage cases put before the damage, so A:\Lib in the result
  // shows that earlier entries survive.
  const std::string kLibraryA = "\"0\" { \"path\" \"A:\\\\Lib\" }\n";
  // Usually placed after the damage as a probe: if B:\Lib turns up there, the reader went on past
  // the point where it has to stop. For example, a key "1" followed directly by a closing brace
  // ends the reading, and only A:\Lib is left.
  const std::string kLibraryB = "\"1\" { \"path\" \"B:\\\\Lib\" }\n";
  struct Case {
    const char* label;
    // Holds NUL bytes as well as text. The case that is binary from the start passes its length,
    // 20, to the constructor, since a plain literal would end at its first byte, a NUL.
    std::string text;
    // Expected paths in the order of the file, with escapes resolved: two backslashes in the text
    // are one here. An empty list means no library was accepted.
    Paths paths;
  } const cases[] = {
      {"today's form", kNewForm, {"C:\\Program Files (x86)\\Steam", "D:\\SteamLibrary"}},
      {"the form before 2021", kOldForm, {"D:\\SteamLibrary", "E:\\Games\\Steam"}},
      {"both forms in one list", "\"libraryfolders\" { \"1\" \"X:\\\\Old\" \"2\" { \"path\" \"Y:\\\\New\" } }",
       {"X:\\Old", "Y:\\New"}},
      {"Linux paths", "\"libraryfolders\" { \"0\" { \"path\" \"/home/ky/.local/share/Steam\" } }",
       {"/home/ky/.local/share/Steam"}},
      {"several libraries, in the file's order",
       "\"libraryfolders\" {" + kLibraryB + kLibraryA + "\"7\" { \"path\" \"C:\\\\Three\" } }",
       {"B:\\Lib", "A:\\Lib", "C:\\Three"}},
      {"comments anywhere",
       "// written by Steam\n\"libraryfolders\" // the list\n{ // \"9\" { \"path\" \"Z:\\\\No\" }\n" + kLibraryA +
           "// } \"\n" + kLibraryB + "} // end",
       {"A:\\Lib", "B:\\Lib"}},
      {"a comment that ends the file", "\"libraryfolders\" {" + kLibraryA + "} //", {"A:\\Lib"}},
      {"escapes", "\"libraryfolders\" { \"0\" { \"path\" \"D:\\\\\\\"quoted\\\" \\\\\\\\server\" } }",
       {"D:\\\"quoted\" \\\\server"}},
      {"a lone backslash stays as written", "\"libraryfolders\" { \"1\" \"D:\\Games\\new\" }", {"D:\\Games\\new"}},
      {"bytes beyond ASCII in a path", "\"libraryfolders\" { \"1\" \"D:\\\\Jeux \xc3\xa9t\xc3\xa9\" }",
       {"D:\\Jeux \xc3\xa9t\xc3\xa9"}},
      {"the list's name in any case, a byte order mark, no blanks",
       "\xEF\xBB\xBF\"LIBRARYFOLDERS\"{\"0\"{\"path\"\"A:\\\\Lib\"}}", {"A:\\Lib"}},
      {"keys of any case; the first path of a block",
       "\"libraryfolders\" { \"0\" { \"PATH\" \"A:\\\\Lib\" \"path\" \"A:\\\\Second\" } }", {"A:\\Lib"}},
      {"empty paths passed over", "\"libraryfolders\" { \"0\" { \"path\" \"\" } \"1\" \"\" " + kLibraryB + "}",
       {"B:\\Lib"}},
      {"numbers deeper in are apps, not libraries",
       "\"libraryfolders\" { \"0\" { \"apps\" { \"32380\" \"X:\\\\NotALibrary\" \"path\" \"Y:\\\\Nor\" } } }", {}},
      {"a library block under another name",
       "\"libraryfolders\" { \"main\" { \"path\" \"X:\\\\No\" } \"contentstatsid\" \"X:\\\\No\" }", {}},
      {"a path that is not a string",
       "\"libraryfolders\" { \"0\" { \"path\" { \"path\" \"X:\\\\No\" } } " + kLibraryB + "}", {"B:\\Lib"}},
      {"after the list's closing brace nothing is read", "\"libraryfolders\" {" + kLibraryA + "}" + kLibraryB,
       {"A:\\Lib"}},

      {"empty", "", {}},
      {"only blanks and comments", " \t\r\n// nothing\n", {}},
      {"another file's name", "\"appstate\" {" + kLibraryA + "}", {}},
      {"no block after the name", "\"libraryfolders\" \"0\"" + kLibraryA, {}},
      {"words without quotes", "libraryfolders {" + kLibraryA + "}", {}},

      {"cut after a path", kNewForm.substr(0, kNewForm.find("label")), {"C:\\Program Files (x86)\\Steam"}},
      {"cut inside the second path", kNewForm.substr(0, kNewForm.find("SteamLibrary")),
       {"C:\\Program Files (x86)\\Steam"}},
      {"cut inside the first path", kNewForm.substr(0, kNewForm.find("Files")), {}},
      {"cut after an escaping backslash", "\"libraryfolders\" { \"1\" \"D:\\", {}},
      {"the list does not close", "\"libraryfolders\" {" + kLibraryA + kLibraryB, {"A:\\Lib", "B:\\Lib"}},
      {"a library does not close", "\"libraryfolders\" {" + kLibraryA + "\"1\" { \"path\" \"B:\\\\Lib\"",
       {"A:\\Lib", "B:\\Lib"}},
      {"a brace closed too many", "\"libraryfolders\" { \"0\" { \"path\" \"A:\\\\Lib\" } } }" + kLibraryB,
       {"A:\\Lib"}},
      {"a block without a key", "\"libraryfolders\" {" + kLibraryA + "{ }" + kLibraryB + "}", {"A:\\Lib"}},
      {"a key without a value", "\"libraryfolders\" {" + kLibraryA + "\"1\" }" + kLibraryB, {"A:\\Lib"}},
      {"a lone slash", "\"libraryfolders\" {" + kLibraryA + "/" + kLibraryB + "}", {"A:\\Lib"}},
      {"a NUL in a string", "\"libraryfolders\" {" + kLibraryA + "\"1\" \"B:" + std::string(1, '\0') + "\" }",
       {"A:\\Lib"}},
      {"binary bytes between entries", "\"libraryfolders\" {" + kLibraryA + "\x01\xff\x80" + kLibraryB + "}",
       {"A:\\Lib"}},
      {"binary from the start", std::string("\0\x02\"libraryfolders\"\0{", 20) + kLibraryA + "}", {}},
      {"nesting deeper than Steam's files",
       "\"libraryfolders\" {" + kLibraryA + Repeat("\"x\" { ", kMaxLibraryNesting) + Repeat("} ", kMaxLibraryNesting) +
           kLibraryB + "}",
       {"A:\\Lib"}},
      {"nesting a hundred thousand deep",
       "\"libraryfolders\" {" + kLibraryA + Repeat("\"x\" {", 100000) + Repeat("}", 100000) + kLibraryB + "}",
       {"A:\\Lib"}},
      {"nesting as deep as allowed",
       "\"libraryfolders\" {" + kLibraryA + Repeat("\"x\" { ", kMaxLibraryNesting - 1) +
           Repeat("} ", kMaxLibraryNesting - 1) + kLibraryB + "}",
       {"A:\\Lib", "B:\\Lib"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // For the nesting cases the list's own brace counts as a level, so kMaxLibraryNesting - 1
    // blocks inside it are skipped and B:\Lib is still found, while one more block ends the
    // reading with A:\Lib alone. The case a hundred thousand deep has to end the same way, without
    // exhausting the stack.
    EXPECT_EQ(ReadSteamLibraryFolders(c.text), c.paths);
  }
}

TEST(SteamLibraryFolders, LargeListsAreReadThroughButTheirPathsAreCapped) {
  // Tens of thousands of apps in a library, and a long path, between two libraries.
  const std::string longPath(100000, 'p');
  // The apps block holds 50000 lines of 22 bytes, about 1.1 million bytes to be passed over before
  // library 1, whose value is the long path in the older form.
  const std::string text = "\"libraryfolders\" { \"0\" { \"path\" \"A:\\\\Lib\" \"apps\" {" +
                           Repeat("\"123456\" \"7890123456\"\n", 50000) + "} } \"1\" \"" + longPath + "\" }";
  const Paths read = ReadSteamLibraryFolders(text);
  // Stops the test here on a wrong count, since the lines below index both entries.
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0], "A:\\Lib");
  // Compared inside EXPECT_TRUE so that a failure prints the length and not two strings of 100000
  // characters.
  EXPECT_TRUE(read[1] == longPath) << "a path of " << read[1].size() << " bytes";

  std::string many = "\"libraryfolders\" {";
  // Goes ten entries past the cap, numbered from 0, so the dropped ones are known by their
  // numbers.
  for (std::size_t i = 0; i < kMaxSteamLibraries + 10; ++i) {
    // Four backslashes in this source are two in the text and one in the path read: entry 3 is
    // written as "3" "L:\\3" and comes back as L:\3.
    many += "\"" + std::to_string(i) + "\" \"L:\\\\" + std::to_string(i) + "\"\n";
  }
  const Paths paths = ReadSteamLibraryFolders(many + "}");
  // Has to hold before front and back are called, which are undefined on an empty vector.
  ASSERT_EQ(paths.size(), kMaxSteamLibraries);
  EXPECT_EQ(paths.front(), "L:\\0");
  // The cap keeps the first paths and drops the later ones, so the last path kept has the number
  // kMaxSteamLibraries - 1.
  EXPECT_EQ(paths.back(), "L:\\" + std::to_string(kMaxSteamLibraries - 1));
}

TEST(SteamLibraryFoldersFile, ReadsAFileOnDiskUpToItsCap) {
  TempDir dir;
  // Creates the steamapps folder as well, which the folder check below depends on. The parentheses
  // around the expected list keep the macro from splitting it at its comma.
  EXPECT_EQ(ReadSteamLibraryFoldersFile(dir.Write("steamapps/libraryfolders.vdf", kNewForm)),
            (Paths{"C:\\Program Files (x86)\\Steam", "D:\\SteamLibrary"}));
  EXPECT_EQ(ReadSteamLibraryFoldersFile(dir.Path("steamapps/none.vdf")), Paths{});
  EXPECT_EQ(ReadSteamLibraryFoldersFile(dir.Path("steamapps")), Paths{});  // a folder

  // A library before the cap is listed; one past it is cut off with the file.
  const std::string head = "\"libraryfolders\" { \"1\" \"A:\\\\Lib\"\n";
  // Sized so that the cut falls inside the second path. The filler adds 4 bytes around its dots,
  // so head and filler together end 6 bytes before the cap, and those 6 bytes take in the key "2",
  // a blank, the opening quote and the B. The subtraction is unsigned, so the cap has to stay
  // larger than the head plus 10.
  const std::string filler = "// " + std::string(kMaxLibraryFileBytes - head.size() - 10, '.') + "\n";
  const std::string big = head + filler + "\"2\" \"B:\\\\Lib\" }\n";
  // The last entry is 16 bytes long, which makes the whole text 10 bytes longer than the cap.
  ASSERT_GT(big.size(), kMaxLibraryFileBytes);
  // Read from memory the same text gives both libraries, so the missing one in the next check is
  // due to the file cap and not to the syntax.
  EXPECT_EQ(ReadSteamLibraryFolders(big), (Paths{"A:\\Lib", "B:\\Lib"}));
  EXPECT_EQ(ReadSteamLibraryFoldersFile(dir.Write("big.vdf", big)), Paths{"A:\\Lib"});
}

}  // namespace
