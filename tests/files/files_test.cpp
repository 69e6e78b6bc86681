/*
 * Exercises raw disk reads, name splitting and, above all, the splitting of text into lines. The
 * line tests write a text to a temporary folder, open it as a disk file, hand that to the text
 * reader and compare the lines it gives with the expected ones. Small texts cover line endings and
 * zero bytes; longer ones are padded by FillerLines so that the critical byte falls near the edge
 * of the reader's block.
 */
#include "files/Files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/TempDir.h"

namespace {

// All lines ReadLine hands out until AtEnd.
std::vector<std::string> ReadAllLines(const std::string& path, std::int32_t* lineNumber = nullptr) {
  TTextFile text(TFilePtr(new TDiskFile(path)));
  std::vector<std::string> lines;
  // The guard caps the loop at 1000000 lines, so a reader that never reports its end gives a
  // failed comparison instead of a hung test.
  for (int guard = 0; !text.AtEnd() && guard < 1000000; ++guard) lines.push_back(text.ReadLine());
  if (lineNumber) *lineNumber = text.LineNumber;
  return lines;
}

TEST(DiskFile, ReadsSizesSeeksAndNamesTheFileAsGiven) {
  TempDir dir;
  const std::string path = dir.Write("sub\\data.bin", "0123456789");
  TFilePtr file(new TDiskFile(path));
  EXPECT_EQ(file->GetFullName(), path);
  EXPECT_EQ(file->GetName(), "data.bin");
  EXPECT_EQ(file->GetSize(), 10);
  char buffer[8] = {};
  EXPECT_EQ(file->Read(buffer, 4), 4);
  EXPECT_EQ(std::string(buffer, 4), "0123");
  EXPECT_EQ(file->GetPos(), 4);
  // From position 8 only 2 of the 10 bytes are left, so asking for 8 gives 2, and one more read
  // gives 0.
  file->Seek(8);
  EXPECT_EQ(file->Read(buffer, 8), 2);  // short at the end: not an error
  EXPECT_EQ(file->Read(buffer, 8), 0);
  EXPECT_THROW(file->Write("x", 1), EInOutError);
}

TEST(DiskFile, OpeningWhatIsNotAFileRaisesTheSystemsError) {
  TempDir dir;
  for (const std::string& path : {dir.Path("missing.gob"), dir.MakeFolder("folder")}) {
    SCOPED_TRACE(path);
    try {
      TDiskFile file(path);
      ADD_FAILURE() << "opened";
    } catch (const EInOutError& e) {
      EXPECT_NE(e.ErrorCode, 0);
      EXPECT_FALSE(e.Message.empty());
    }
  }
}

TEST(DiskFile, NameIsThePartAfterTheLastBackslashOrColon) {
  EXPECT_EQ(ExtractName("C:\\Games\\JK\\x.gob"), "x.gob");
  EXPECT_EQ(ExtractName("C:x.gob"), "x.gob");
  EXPECT_EQ(ExtractName("plain"), "plain");
  EXPECT_EQ(ExtractName("folder\\"), "");
}

struct TextCase {
  const char* label;
  // A std::string, because one text holds a zero byte: its length of 9 is passed explicitly, or
  // construction would stop at that byte and keep just "ab".
  std::string text;
  std::vector<std::string> lines;
};

TEST(TextFile, LinesOfSmallTexts) {
  const TextCase cases[] = {
      {"empty", "", {}},
      {"final line feed makes no empty line", "a\nb\n", {"a", "b"}},
      {"no final line feed", "a\nb", {"a", "b"}},
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"CR inside a line stays", "a\rb\n", {"a\rb"}},
      {"empty lines", "\n\nx\n", {"", "", "x"}},
      {"last line ending in CR keeps it", "a\nb\r", {"a", "b\r"}},
      {"a zero byte ends the line's text, not the text", std::string("ab\0cd\nef\n", 9), {"ab", "ef"}},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::int32_t lineNumber = 0;
    EXPECT_EQ(ReadAllLines(dir.Write("t.txt", c.text), &lineNumber), c.lines);
    EXPECT_EQ(lineNumber, static_cast<std::int32_t>(c.lines.size()));
  }
}

TEST(TextFile, EmptyFileIsAtEndAndStillCountsLines) {
  TempDir dir;
  TTextFile text(TFilePtr(new TDiskFile(dir.Write("e.txt", ""))));
  EXPECT_TRUE(text.AtEnd());
  // ReadAllLines cannot show this, since it stops at AtEnd: a read past the end does not throw and
  // still raises LineNumber, here to 2 after two calls.
  EXPECT_EQ(text.ReadLine(), "");
  EXPECT_EQ(text.ReadLine(), "");
  EXPECT_EQ(text.LineNumber, 2);
}

// Lines of 99 characters and a line feed, filling exactly `bytes` bytes
// (a multiple of 100), and the lines they read as.
std::string FillerLines(std::size_t bytes, std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < bytes / 100; ++i) {
    text += std::string(99, 'f') + "\n";
    lines.push_back(std::string(99, 'f'));
  }
  return text;
}

// Long lines are compared by length and letters, so that a failure stays readable.
std::vector<std::string> Describe(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    // A line of 4096 q becomes "4096 x 'q'"; past 20 characters, only the length and the first
    // letter are compared.
    out.push_back(line.size() <= 20 ? line : std::to_string(line.size()) + " x '" + line.substr(0, 1) + "'");
  }
  return out;
}

TEST(TextFile, LinesAcrossBlockBoundaries) {
  const std::size_t block = TTextFile::kBlockSize;  // 8096: the filler below ends 96 bytes before it
  // Each tail starts at byte 8000, so its first 96 bytes finish the block. After 95 y the CR is
  // the block's last byte and the line feed opens the next one. The 150 letters split into 96 and
  // 54. A line of 4096 splits into 96 and 4000 and stays whole, while at 4097 the last letter is
  // lost.
  struct Case {
    const char* label;
    std::string tail;  // what follows 8000 bytes of short lines
    std::vector<std::string> lines;
  } const cases[] = {
      {"line joined across the boundary", std::string(50, 'x') + std::string(100, 'X') + "\nnext\n",
       {std::string(50, 'x') + std::string(100, 'X'), "next"}},
      {"CR LF split by the boundary", std::string(95, 'y') + "\r\nnext\n", {std::string(95, 'y'), "next"}},
      {"line feed is the block's last byte", std::string(95, 'z') + "\nnext\n", {std::string(95, 'z'), "next"}},
      {"line of exactly 4096 across the boundary", std::string(4096, 'q') + "\nend", {std::string(4096, 'q'), "end"}},
      {"line of 4097 across the boundary is cut", std::string(4097, 'q') + "\nend", {std::string(4096, 'q'), "end"}},
      {"long line spanning three blocks is skipped to its line feed", std::string(3 * block, 'v') + "\nafter\n",
       {std::string(4096, 'v'), "after"}},
      {"last line without line feed ends in the next block", "ab" + std::string(200, 'c'), {"ab" + std::string(200, 'c')}},
      // The join drops a CR at its end, as it does for a split CR LF pair.
      {"final CR carried into the next block", std::string(96, 'k') + "\r", {std::string(96, 'k')}},
      {"zero byte before the boundary ends the joined line", std::string(40, 'a') + std::string(1, '\0') +
       std::string(55, 'b') + "ccc\nnext\n", {std::string(40, 'a'), "next"}},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<std::string> expected;
    // FillerLines appends its 80 lines to expected here, so the case's own lines must be inserted
    // afterwards to match their order in the file.
    const std::string text = FillerLines(8000, expected) + c.tail;
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(Describe(ReadAllLines(dir.Write("b.txt", text))), Describe(expected));
  }
  // Within one block a line is cut at 4096 and the next line follows.
  EXPECT_EQ(Describe(ReadAllLines(dir.Write("c.txt", std::string(5000, 'w') + "\nafter\n"))),
            Describe({std::string(4096, 'w'), "after"}));
}

TEST(FileInfo, ColumnTextIsTheSizeInColumnOne) {
  // The size is the second argument; the 16 must not show up in the columns asked for.
  TFileInfo info(16, 1234);
  EXPECT_EQ(info.GetColumnText(1), "1234");
  EXPECT_EQ(info.GetColumnText(0), "");
  EXPECT_EQ(info.GetColumnText(2), "");
}

}  // namespace
