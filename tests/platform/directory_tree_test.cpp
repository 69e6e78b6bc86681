/*
 * Checks how Windows folder paths are split and joined to fill a directory tree. A path's root is
 * a drive or a network share, and its ancestors are listed from that root down, each with a
 * caption, a full path and a level. The functions are called with path text alone, and a path
 * without a root gives an empty string or an empty list instead of an error.
 */
#include "platform/DirectoryTree.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(DirectoryTree, RootsOfDrivesAndShares) {
  struct Case {
    const char* path;
    const char* root;
    char drive;
  } const cases[] = {
      {"D:\\Games\\JK", "D:\\", 'D'},
      {"d:\\games", "d:\\", 'D'},
      {"D:\\", "D:\\", 'D'},
      {"D:", "D:\\", 'D'},
      {"\\\\server\\share\\games\\jk", "\\\\server\\share\\", 0},
      {"\\\\server\\share", "\\\\server\\share\\", 0},
      {"\\\\server", "", 0},  // a server without a share is no root
      {"\\\\\\share", "", 0},
      {"Games\\JK", "", 0},
      {"\\Games", "", 0},
      {"", "", 0},
      {"1:\\x", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The root keeps the case of the path while the drive letter is raised: "d:\games" gives "d:\"
    // and 'D'. A share has a root but no letter, hence 0.
    EXPECT_EQ(PathRoot(c.path), c.root);
    EXPECT_EQ(DriveLetter(c.path), c.drive);
  }
}

TEST(DirectoryTree, OnlyADrivesRootKeepsItsTrailingBackslash) {
  struct Case {
    const char* path;
    const char* held;
  } const cases[] = {
      {"D:\\Games\\JK\\", "D:\\Games\\JK"},
      {"D:\\Games\\JK\\\\", "D:\\Games\\JK"},
      {"D:\\Games\\JK", "D:\\Games\\JK"},
      {"D:\\", "D:\\"},
      {"D:\\\\", "D:\\"},
      {"\\\\server\\share\\", "\\\\server\\share"},
      {"\\", "\\"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Repeated trailing backslashes all go, except that a drive keeps one, because "D:" alone
    // means that drive's current folder on Windows. A lone backslash is also kept.
    EXPECT_EQ(WithoutTrailingBackslash(c.path), c.held);
  }
}

TEST(DirectoryTree, SubfoldersAreJoinedWithOneBackslash) {
  // The drive's root already ends in a backslash, so none is added.
  EXPECT_EQ(SubfolderPath("D:\\", "Games"), "D:\\Games");
  EXPECT_EQ(SubfolderPath("D:\\Games", "JK"), "D:\\Games\\JK");
  EXPECT_EQ(SubfolderPath("\\\\server\\share", "jk"), "\\\\server\\share\\jk");
}

TEST(DirectoryTree, AncestorsRunFromTheRootDownToTheFolder) {
  struct Item {
    std::string caption, path;
    std::int32_t level;
  };
  struct Case {
    const char* path;
    std::vector<Item> items;
  } const cases[] = {
      {"D:\\Games\\JK", {{"D:\\", "D:\\", 0}, {"Games", "D:\\Games", 1}, {"JK", "D:\\Games\\JK", 2}}},
      {"D:\\", {{"D:\\", "D:\\", 0}}},
      {"D:\\Games\\\\JK\\", {{"D:\\", "D:\\", 0}, {"Games", "D:\\Games", 1}, {"JK", "D:\\Games\\JK", 2}}},
      {"\\\\server\\share\\jk",
       {{"\\\\server\\share\\", "\\\\server\\share", 0}, {"jk", "\\\\server\\share\\jk", 1}}},
      {"Games\\JK", {}},
      // UTF-8, as the platform hands names on: split at the backslashes
      // only, never inside a letter's bytes.
      {"C:\\\xd0\x98\xd0\xb3\xd1\x80\xd1\x8b\\Jedi Knight",  // C:\Игры\Jedi Knight
       {{"C:\\", "C:\\", 0},
        {"\xd0\x98\xd0\xb3\xd1\x80\xd1\x8b", "C:\\\xd0\x98\xd0\xb3\xd1\x80\xd1\x8b", 1},
        {"Jedi Knight", "C:\\\xd0\x98\xd0\xb3\xd1\x80\xd1\x8b\\Jedi Knight", 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::vector<TDirectoryTreeItem> items = DirectoryAncestors(c.path);
    // Stops on a different length, since the loop indexes both lists by the same i. A doubled
    // backslash must not add an item with an empty caption.
    ASSERT_EQ(items.size(), c.items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(items[i].Caption, c.items[i].caption);
      // A share's root shows its trailing backslash in the caption but not in the path.
      EXPECT_EQ(items[i].Path, c.items[i].path);
      EXPECT_EQ(items[i].Level, c.items[i].level);
      EXPECT_TRUE(items[i].Open);
    }
  }
}

}  // namespace
