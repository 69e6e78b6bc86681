#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "core/Errors.h"
#include "fixtures/TempDir.h"

namespace {

TEST(DosTime, PacksLocalTimeInTwoSecondSteps) {
  struct Case {
    int year, month, day, hour, minute, second;
    std::uint32_t packed;
  } const cases[] = {
      {1980, 1, 1, 0, 0, 0, 0x00210000},
      {2026, 12, 16, 23, 15, 53, (46u << 9 | 12u << 5 | 16u) << 16 | (23u << 11 | 15u << 5 | 26u)},
      {2026, 12, 16, 23, 15, 52, (46u << 9 | 12u << 5 | 16u) << 16 | (23u << 11 | 15u << 5 | 26u)},
      {1970, 1, 1, 0, 0, 0, 0x00210000},  // before DOS times begin
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PackDosDateTime(c.year, c.month, c.day, c.hour, c.minute, c.second), c.packed) << c.year;
  }
}

TEST(FileSystemQueries, ExistsAndStampTellFilesFromFolders) {
  TempDir dir;
  const std::string file = dir.Write("a.bin", "12345");
  const std::string folder = dir.MakeFolder("sub");
  EXPECT_TRUE(FileExists(file));
  EXPECT_FALSE(FileExists(folder));
  EXPECT_FALSE(FileExists(dir.Path("none")));

  TFileStamp stamp;
  ASSERT_TRUE(FindFileStamp(file, stamp));
  EXPECT_EQ(stamp.Size, 5u);
  EXPECT_GE(stamp.Time >> 16, 46u << 9);  // written this decade
  EXPECT_TRUE(FindFileStamp(folder, stamp));  // the search admits any attribute
  EXPECT_FALSE(FindFileStamp(dir.Path("none"), stamp));
}

TEST(FileSystemQueries, ListingAFolderGivesItsFilesOnly) {
  TempDir dir;
  dir.Write("3do\\ky.3do", "model");
  dir.Write("3do\\Kyfall.KEY", "anim");
  dir.Write("3do\\key\\deeper.key", "not directly in the folder");
  struct Case {
    std::string folder;
    std::vector<std::string> files;
  } const cases[] = {
      {dir.Path("3do"), {"Kyfall.KEY", "ky.3do"}},
      {dir.Path("3do") + "\\", {"Kyfall.KEY", "ky.3do"}},
      {dir.Path("3do\\key"), {"deeper.key"}},
      {dir.Path("none"), {}},
      {dir.Path("3do\\ky.3do"), {}},  // a file is no folder
  };
  for (const Case& c : cases) {
    std::vector<std::string> files = ListFolderFiles(c.folder);
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, c.files) << c.folder;
  }
#ifndef _WIN32
  // Written in the program's Windows form, with a folder's case as typed on
  // Windows.
  EXPECT_EQ(ListFolderFiles(dir.Path() + "\\3DO\\KEY\\"), std::vector<std::string>{"deeper.key"});
#endif
}

TEST(FileSystemQueries, NamesCompareWithoutRegardToCase) {
  EXPECT_EQ(CaseInsensitiveKey("3do\\KY.3DO"), CaseInsensitiveKey("3DO\\ky.3do"));
  EXPECT_NE(CaseInsensitiveKey("ky.3do"), CaseInsensitiveKey("ky.3do "));
  EXPECT_NE(CaseInsensitiveKey("a"), CaseInsensitiveKey("b"));
  EXPECT_EQ(CaseInsensitiveKey("MAT\\A.MAT"), CaseInsensitiveKey("mat\\a.mat"));
}

#ifdef _WIN32
// Windows' file system finds a name in any case of its letters, ASCII or
// not, and in no other spelling: the keys follow it, whatever the locale.
TEST(FileSystemQueries, WindowsIgnoresTheCaseOfEveryLetter) {
  struct Case {
    const char* what;
    std::string a, b;
    bool same;
  } const cases[] = {
      {"Cyrillic", "\xd0\x98\xd0\xb3\xd1\x80\xd1\x8b", "\xd0\x98\xd0\x93\xd0\xa0\xd0\xab", true},  // Игры, ИГРЫ
      {"Latin with accents", "\xc3\xa9t\xc3\xa9", "\xc3\x89T\xc3\x89", true},                            // été, ÉTÉ
      {"the dotted i of any language", "mission", "MISSION", true},
      {"another word", "\xd0\x98\xd0\xb3\xd1\x80\xd1\x8b", "\xd0\x98\xd0\xb3\xd1\x80\xd0\xb0", false},  // Игры, Игра
      {"an accent is no case", "ete", "\xc3\xa9t\xc3\xa9", false},
      {"no spelling rule", "stra\xc3\x9f" "e", "STRASSE", false},  // straße
      // Bytes of a data file in an 8-bit encoding are no UTF-8: two such
      // names stay two, neither is the replacement character, and their
      // ASCII letters still fold.
      {"two Latin-1 names", "\xe9.mat", "\xe8.mat", false},
      {"a Latin-1 name and U+FFFD", "\xe9.mat", "\xef\xbf\xbd.mat", false},
      {"a Latin-1 name in two cases", "\xe9.MAT", "\xe9.mat", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CaseInsensitiveKey(c.a) == CaseInsensitiveKey(c.b), c.same);
  }
}
#endif

// Folders and files whose names the ANSI code page of an English Windows
// cannot spell: the program holds them as UTF-8 and finds them all the same.
TEST(FileSystemQueries, NamesBeyondTheAnsiCodePage) {
  TempDir dir;
  const std::string folder = "\xd0\x98\xd0\xb3\xd1\x80\xd1\x8b\\Jedi Knight";  // Игры\Jedi Knight
  const std::string cyrillic = "\xd0\xbc\xd0\xb0\xd1\x82.mat";                   // мат.mat
  const std::string astral = "\xf0\x9f\x8e\xae.key";                               // U+1F3AE, beyond the BMP
  const std::string file = dir.Write(folder + "\\" + cyrillic, "bytes");
  dir.Write(folder + "\\" + astral, "key");

  EXPECT_TRUE(FileExists(file));
  TFileStamp stamp;
  ASSERT_TRUE(FindFileStamp(file, stamp));
  EXPECT_EQ(stamp.Size, 5u);
  auto opened = TPlatformFile::OpenForReading(file);
  char bytes[5] = {};
  EXPECT_EQ(opened->Read(bytes, 5), 5);
  EXPECT_EQ(std::string(bytes, 5), "bytes");

  std::vector<std::string> files = ListFolderFiles(dir.Path(folder));
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{cyrillic, astral}));
}

// A name from a data file may name a pipe or a device; opening one must
// neither hang nor read from it.
TEST(FileSystemQueries, OnlyRegularFilesOpen) {
  TempDir dir;
#ifdef _WIN32
  const std::string device = dir.Path("nul.mat");
#else
  const std::string device = dir.Path("pipe.mat");
  ASSERT_EQ(::mkfifo(device.c_str(), 0600), 0);
  EXPECT_FALSE(FileExists(device));
#endif
  EXPECT_THROW(TPlatformFile::OpenForReading(device), EInOutError);
  auto file = TPlatformFile::OpenForReading(dir.Write("plain.mat", "x"));
  EXPECT_THROW(file->Write("y", 1), EInOutError);  // opened for reading only
}

#ifndef _WIN32
// A game folder copied from Windows keeps any mix of case; paths written in
// the program's Windows form still find it.
TEST(PosixPaths, BackslashesAndCaseOfMissingComponentsAreMapped) {
  TempDir dir;
  dir.Write("Resource/RES2.GOB", "gob");
  dir.Write("3DO/Mat/Dflt.MAT", "mat");
  EXPECT_TRUE(FileExists(dir.Path() + "\\resource\\res2.gob"));
  EXPECT_TRUE(FileExists(dir.Path() + "/3do\\mat/dflt.mat"));
  EXPECT_FALSE(FileExists(dir.Path() + "\\resource\\res3.gob"));
  auto file = TPlatformFile::OpenForReading(dir.Path() + "\\RESOURCE\\Res2.gob");
  char bytes[3] = {};
  EXPECT_EQ(file->Read(bytes, 3), 3);
  EXPECT_EQ(std::string(bytes, 3), "gob");
  EXPECT_THROW(TPlatformFile::OpenForReading(dir.Path() + "\\resource\\none.gob"), EInOutError);
}
#endif

}  // namespace
