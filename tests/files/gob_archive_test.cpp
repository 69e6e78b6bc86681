/*
 * Checks the GOB 2.0 reader against archives that BuildGob assembles and a temporary folder holds
 * on disk. The tests open such a file as a TGOB2Directory, look members up by stored path or by
 * entry, and read them back through ReadMember. Others feed it damaged bytes, replace or delete
 * the archive under an open directory, or destroy the directory before its member is read.
 */
#include "files/GobArchive.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fixtures/TempDir.h"
#include "writers/GobWriter.h"

namespace {

// Order and lengths matter to the tests: index 2 is the entry whose offset and size of 8 are
// checked, and the first text is 11 bytes long. The listing test needs 3do to hold both a file and
// a subfolder.
const std::vector<GobMember> kMembers = {
    {"3do\\ky.3do", "model text\n"},
    {"3do\\key\\kyfall.key", "key text\n"},
    {"mat\\a.mat", "MAT data"},
    {"top.txt", "top"},
};

std::string ReadMember(TFile& file) {
  std::string bytes(static_cast<std::size_t>(file.GetSize()), '\0');
  file.Seek(0);
  // Cut to the count actually read, so that a short read shows as a shorter string and not as
  // trailing zero bytes.
  bytes.resize(static_cast<std::size_t>(file.Read(bytes.data(), file.GetSize())));
  return bytes;
}

std::vector<std::string> MemberNames(const TContainerFile& c) {
  std::vector<std::string> names;
  for (const auto& entry : c.Files) names.push_back(entry.Name);
  return names;
}

std::vector<std::string> FolderNames(const TContainerFile& c) {
  std::vector<std::string> names;
  for (const auto& entry : c.Folders) names.push_back(entry.Name);
  return names;
}

TEST(Gob2Directory, ReadsMembersAndTheFoldersThatHoldThem) {
  TempDir dir;
  const std::string path = dir.Write("res.gob", BuildGob(kMembers));
  TGOB2Directory gob(path);
  EXPECT_EQ(gob.GetFullName(), path);
  EXPECT_EQ(MemberNames(gob), (std::vector<std::string>{"3do\\ky.3do", "3do\\key\\kyfall.key", "mat\\a.mat", "top.txt"}));
  // Only folders that directly hold a member, each once, in order of appearance.
  EXPECT_EQ(FolderNames(gob), (std::vector<std::string>{"3do", "3do\\key", "mat"}));
  const TFileInfo* info = gob.GetFileInfo("MAT\\A.MAT");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->Offset, GobMemberOffset(kMembers, 2));
  EXPECT_EQ(info->Size, 8);
  EXPECT_EQ(gob.GetFileInfo("nothing"), nullptr);
}

TEST(Gob2Directory, OpensMembersWithoutRegardToCase) {
  TempDir dir;
  TGOB2Directory gob(dir.Write("res.gob", BuildGob(kMembers, WithTrailer("TRAILING DATA"))));
  TFilePtr member = gob.OpenFile("3DO\\KY.3DO", 0);
  EXPECT_EQ(member->GetFullName(), gob.GetFullName() + ">3DO\\KY.3DO");  // the caller's spelling
  EXPECT_EQ(member->GetName(), "KY.3DO");
  EXPECT_EQ(member->GetPos(), 0);
  EXPECT_EQ(member->GetSize(), 11);
  EXPECT_EQ(ReadMember(*member), "model text\n");
  // Positions count from the member's start, not the archive's: 6 skips "model " and the next four
  // bytes are "text".
  member->Seek(6);
  char buffer[4] = {};
  EXPECT_EQ(member->Read(buffer, 4), 4);
  EXPECT_EQ(std::string(buffer, 4), "text");
  EXPECT_THROW(member->Write("x", 1), Exception);

  // A text reader over the member stops at the member's end.
  TTextFile text(gob.OpenFile("top.txt", 0));
  EXPECT_EQ(text.ReadLine(), "top");
  EXPECT_TRUE(text.AtEnd());
}

TEST(Gob2Directory, FirstOfTwoNamesEqualButForCaseWins) {
  TempDir dir;
  TGOB2Directory gob(dir.Write("res.gob", BuildGob({{"A.MAT", "first"}, {"a.mat", "second"}})));
  // The name asked for is spelled exactly like the second entry, yet the first is opened: order in
  // the archive decides, not the closer spelling.
  EXPECT_EQ(ReadMember(*gob.OpenFile("a.mat", 0)), "first");
}

TEST(Gob2Directory, OpenFileErrors) {
  TempDir dir;
  TGOB2Directory gob(dir.Write("res.gob", BuildGob(kMembers)));
  struct Case {
    std::string name;
    std::int32_t mode;
    std::string message;
  } const cases[] = {
      {"missing.3do", 0, "File not found: missing.3do"},
      {"3do\\ky.3do", 1, "Cannot write file inside container: 3do\\ky.3do"},
      {"ky.3do", 0, "File not found: ky.3do"},  // the whole stored path is needed
  };
  for (const auto& c : cases) {
    try {
      gob.OpenFile(c.name, c.mode);
      ADD_FAILURE() << c.name << " opened";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message, c.message);
    }
  }
}

TEST(Gob2Directory, DamagedArchives) {
  struct Case {
    const char* label;
    std::string bytes;
    std::vector<std::string> members;  // what is kept
    // True only where the signature is wrong or absent. Damage after it is tolerated: the
    // constructor succeeds and keeps the entries that the count and the remaining bytes allow.
    bool rejected;
  };
  // Cutting this at 16 + 136 + 50 = 202 bytes leaves the first entry whole and 50 bytes of the
  // second, so a.txt is kept and b.txt is not.
  const std::string two = BuildGob({{"a.txt", "A"}, {"b.txt", "B"}});
  const Case cases[] = {
      {"no entries", BuildGob({}), {}, false},
      {"negative count", BuildGob({{"a.txt", "A"}}, WithCount(-5)), {}, false},
      {"count larger than the file holds", BuildGob({{"a.txt", "A"}}, WithCount(2000000000)), {"a.txt"}, false},
      {"directory cut inside the second entry", two.substr(0, 16 + 136 + 50), {"a.txt"}, false},
      {"header cut before the count", two.substr(0, 10), {}, false},
      {"empty file", "", {}, true},
      {"GOB without the blank", BuildGob({}, WithSignature("GOBX")), {}, true},
      {"GOB and a zero byte", BuildGob({}, WithSignature(std::string("GOB\0", 4))), {}, true},
      {"another signature", BuildGob({}, WithSignature("PK\x03\x04")), {}, true},
      {"name filling all 128 bytes", BuildGob({{std::string(128, 'n'), "N"}}), {std::string(128, 'n')}, false},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string path = dir.Write("damaged.gob", c.bytes);
    try {
      TGOB2Directory gob(path);
      EXPECT_FALSE(c.rejected);
      EXPECT_EQ(MemberNames(gob), c.members);
    } catch (const Exception& e) {
      EXPECT_TRUE(c.rejected) << e.Message;
      EXPECT_EQ(e.Message, path + " is not a GOB 2.0 file");
    }
  }
}

TEST(Gob2Directory, AMemberOutlivesItsContainer) {
  TempDir dir;
  TFilePtr member;
  {
    TGOB2Directory gob(dir.Write("res.gob", BuildGob(kMembers)));
    // The directory is destroyed at the closing brace, so the read after it works only if the
    // member does not depend on the directory object.
    member = gob.OpenFile("mat\\a.mat", 0);
  }
  EXPECT_EQ(ReadMember(*member), "MAT data");
}

TEST(Gob2Directory, AReplacedArchiveIsReadAgainBeforeALookup) {
  TempDir dir;
  const std::string path = dir.Write("res.gob", BuildGob(kMembers));
  TGOB2Directory gob(path);
  TFileInfo* oldInfo = gob.GetFileInfo("top.txt");

  // A different size is a change whatever the file system's time resolution.
  WriteBytesToFile(path, BuildGob({{"new.txt", "fresh member"}}));
  EXPECT_THROW(gob.OpenFileByFI(oldInfo), Exception);
  try {
    gob.OpenFileByFI(oldInfo);
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "File has be changed! reload.");
  }
  // Unlike opening by an old entry, a lookup by name recovers from the change: it reads the new
  // directory and finds a member that did not exist when gob was constructed.
  EXPECT_EQ(ReadMember(*gob.OpenFile("new.txt", 0)), "fresh member");
  EXPECT_EQ(MemberNames(gob), std::vector<std::string>{"new.txt"});
  // Folders are only ever added.
  EXPECT_EQ(FolderNames(gob), (std::vector<std::string>{"3do", "3do\\key", "mat"}));

  // A vanished archive counts as changed: the lookup reads again and fails
  // with the archive's own error.
  std::filesystem::remove(path);
  EXPECT_THROW(gob.OpenFile("new.txt", 0), EInOutError);
}

TEST(Gob2Directory, ListingByFolder) {
  TempDir dir;
  TGOB2Directory gob(dir.Write("res.gob", BuildGob(kMembers)));
  auto names = [](const std::vector<std::pair<std::string, TFileInfo*>>& listing) {
    std::vector<std::string> out;
    for (const auto& [name, info] : listing) out.push_back(name);
    return out;
  };
  // Listings show just what lies directly in the current folder, under names without their path:
  // 3do\key is missing here and appears as "key" once 3do is entered.
  EXPECT_EQ(names(gob.ListFiles()), std::vector<std::string>{"top.txt"});
  EXPECT_EQ(gob.ListDirs(), (std::vector<std::string>{"3do", "mat"}));
  EXPECT_TRUE(gob.ChangeDir("3DO"));
  EXPECT_EQ(names(gob.ListFiles()), std::vector<std::string>{"ky.3do"});
  EXPECT_EQ(gob.ListDirs(), std::vector<std::string>{"key"});
  EXPECT_FALSE(gob.ChangeDir("nowhere"));
  // The failed ChangeDir left the folder as it was, and the successful one before it kept the
  // caller's capitals, not the stored "3do".
  EXPECT_EQ(gob.CurrentDir, "3DO");
  EXPECT_TRUE(gob.ChangeDir(""));

  TFilePtr byInfo = gob.OpenFileByFI(gob.GetFileInfo("mat\\a.mat"));
  EXPECT_EQ(ReadMember(*byInfo), "MAT data");
  TFileInfo stranger(0, 0);
  EXPECT_THROW(gob.OpenFileByFI(&stranger), Exception);

  EXPECT_EQ(gob.GetColumnCount(), 2);
  EXPECT_EQ(gob.GetColumnName(0), "Name");
  EXPECT_EQ(gob.GetColumnName(1), "Size");
  // Indexes past the last column give fallbacks instead of errors: a blank name for column 2, and
  // a width of 10 for column 5.
  EXPECT_EQ(gob.GetColumnName(2), "");
  EXPECT_EQ(gob.GetColumnWidth(0), 13);
  EXPECT_EQ(gob.GetColumnWidth(5), 10);
  EXPECT_EQ(gob.GetName(), "res.gob");
}

}  // namespace
