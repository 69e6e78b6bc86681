#include "core/Messages.h"
#include "core/TextScan.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace {

struct PositionCase {
  const char* line;
  std::int32_t from;
  std::int32_t scanToBlank;
  std::int32_t skipBlanks;
};

TEST(Positions, ScanToBlankAndSkipBlanksBothDirections) {
  const PositionCase cases[] = {
      {"ab cd", 1, 3, 1},
      {"ab cd", 3, 3, 4},
      {"ab cd", 4, 6, 4},
      {"ab\t\tcd", 3, 3, 5},   // a tab is a blank
      {"ab cd", 0, 3, 1},      // 0 searches forward from the start
      {"ab cd", 99, 99, 99},   // past the end: nothing to step over
      {"", 1, 1, 1},
      {"ab cd", -5, 3, 5},     // backwards from 5
      {"ab  cd", -4, 4, 2},
      {"abcd", -3, 1, 3},      // never below 1
      {"ab cd", -99, 3, 5},    // backwards from beyond the end starts at the end
      {"", -3, 1, 1},
      {"ab cd", INT_MIN, 3, 5},
      {"ab cd", INT_MAX, INT_MAX, INT_MAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("line \"") + c.line + "\" from " + std::to_string(c.from));
    EXPECT_EQ(ScanToBlank(c.line, c.from), c.scanToBlank);
    EXPECT_EQ(SkipBlanks(c.line, c.from), c.skipBlanks);
  }
}

TEST(Words, GetWordCountsWordsAndUpperCases) {
  const std::string line = "  section:  geometrydef";
  EXPECT_EQ(GetWord(line, 1), "SECTION:");
  EXPECT_EQ(GetWord(line, 2), "GEOMETRYDEF");
  EXPECT_EQ(GetWord(line, 3), "");
  EXPECT_EQ(GetWord(line, INT_MAX), "");
  // n <= 0: the text up to the first blank, empty when the line starts with one.
  EXPECT_EQ(GetWord(line, 0), "");
  EXPECT_EQ(GetWord("ab cd", -1), "AB");
  EXPECT_EQ(GetWord("\xe9t\xe9 x", 1), "\xe9T\xe9");  // only ASCII letters change
  EXPECT_EQ(GetWord("", 1), "");
}

TEST(Words, GetWordFromWalksTheWordsOfALine) {
  struct Case {
    const char* line;
    std::int32_t from;
    const char* word;
    std::int32_t next;
  } const cases[] = {
      {"a  bc", 1, "a", 2},
      {"a  bc", 2, "bc", 6},
      {"a  bc", 6, "", 6},
      {"a  bc", 40, "", 40},
      {"", 5, "", 1},
      {"a  bc", 0, "a", 2},
      {"a  bc", -7, "a", 2},
      {"x\t", 2, "", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("line \"") + c.line + "\" from " + std::to_string(c.from));
    std::string word = "stale";
    EXPECT_EQ(GetWordFrom(c.line, c.from, word), c.next);
    EXPECT_EQ(word, c.word);
  }
}

struct IntegerCase {
  const char* text;
  std::int32_t error;
  std::uint32_t value;  // checked when error is 0 or inside the text
};

TEST(Numbers, ReadIntegerValuesAndErrorPositions) {
  const IntegerCase cases[] = {
      {"0", 0, 0},
      {"42", 0, 42},
      {"  42", 0, 42},           // leading spaces
      {"+7", 0, 7},
      {"-7", 0, static_cast<std::uint32_t>(-7)},
      {"2147483647", 0, 2147483647u},
      {"-2147483647", 0, static_cast<std::uint32_t>(-2147483647)},
      {"2147483648", 11, 0},     // found after the last digit: one past the end
      {"-2147483648", 12, 0},
      {"21474836470", 11, 2147483647u},  // stops at the 11th digit
      {"12a", 3, 12},
      {"-12a", 4, 12},           // the value before the stop has no sign
      {"", 1, 0},
      {"-", 2, 0},
      {"+x", 2, 0},
      {"\t5", 1, 0},             // tabs are not skipped
      {"5 ", 2, 5},              // nor are trailing spaces
      {"$1F", 0, 31},
      {"$ff", 0, 255},
      {"$FFFFFFFF", 0, 0xFFFFFFFFu},
      {"$80000000", 0, 0x80000000u},
      {"$123456789", 10, 0x12345678u},  // a ninth digit would lose bits
      {"$", 2, 0},
      {"-$10", 2, 0},            // no sign before "$"
      {"$1G", 3, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    std::uint32_t value = 12345;
    const std::int32_t error = ReadInteger(c.text, value);
    EXPECT_EQ(error, c.error);
    if (error == 0 || error <= static_cast<std::int32_t>(std::string(c.text).size())) {
      EXPECT_EQ(value, c.value);
    }
  }
}

TEST(Numbers, ReadRealAcceptsWhatModelFilesWrite) {
  struct Case {
    const char* text;
    std::int32_t error;
    double value;
  } const cases[] = {
      {"1.5", 0, 1.5},
      {"-0.010000", 0, -0.01},
      {".2", 0, 0.2},          // no digits before the point
      {"-.025", 0, -0.025},
      {"+3", 0, 3},
      {"5.", 0, 5},
      {"1e3", 0, 1000},
      {"1E+3", 0, 1000},
      {"2.5e-1", 0, 0.25},
      {"  7", 0, 7},
      {"1e-5000", 0, 0},        // too small for any width: zero
      {"1.5x", 4, 0},
      {"", 1, 0},
      {".", 2, 0},
      {"-", 2, 0},
      {"e5", 1, 0},
      {"1e", 3, 0},
      {"1e+", 4, 0},
      {"1,5", 2, 0},            // the decimal separator is always "."
      {"nan", 1, 0},
      {"inf", 1, 0},
      {"1e400", 6, 0},          // beyond a double
      {"1e99999999999999999999", 23, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    double value = 99;
    EXPECT_EQ(ReadReal(c.text, value), c.error);
    EXPECT_DOUBLE_EQ(value, c.value);
  }
}

TEST(Numbers, ReadRealGivesTheNearestDoubleOnEveryBuild) {
  const std::pair<const char*, double> cases[] = {
      {"0.1", 0.1},
      {"-0.00156", -0.00156},
      {"1.7976931348623157e308", DBL_MAX},
      {"2.2250738585072014e-308", DBL_MIN},
      {"0.333333333333333333333333333333", 1.0 / 3.0},
      {"123456789012345678901234567890", 1.2345678901234568e29},
  };
  for (const auto& [text, expected] : cases) {
    double value = 0;
    ASSERT_EQ(ReadReal(text, value), 0) << text;
    EXPECT_EQ(value, expected) << text;
  }
}

TEST(Numbers, ParseIntParseHexParseFloat) {
  std::int32_t i = -1;
  EXPECT_TRUE(ParseInt("", i));
  EXPECT_EQ(i, 0);
  EXPECT_FALSE(ParseInt("12a", i));
  EXPECT_EQ(i, 12);
  EXPECT_TRUE(ParseInt("$10", i));
  EXPECT_EQ(i, 16);
  EXPECT_TRUE(ParseInt("$FFFFFFFF", i));
  EXPECT_EQ(i, -1);

  struct HexCase {
    const char* text;
    bool ok;
    std::uint32_t value;
  } const hexCases[] = {
      {"0x0000", true, 0}, {"0X0000", true, 0}, {"7x10", true, 16},  // the first character is not examined
      {"1F", true, 31},    {"0x", false, 0},    {"", true, 0},
      {"0x1F", true, 31},  {"x1", false, 0},    {"0xFFFFFFFF", true, 0xFFFFFFFFu},
  };
  for (const auto& c : hexCases) {
    SCOPED_TRACE(std::string("hex \"") + c.text + "\"");
    std::uint32_t v = 77;
    EXPECT_EQ(ParseHex(c.text, v), c.ok);
    if (c.ok) {
      EXPECT_EQ(v, c.value);
    }
  }

  float f = -1;
  EXPECT_TRUE(ParseFloat("", f));
  EXPECT_EQ(f, 0.0f);
  EXPECT_TRUE(ParseFloat("-.5", f));
  EXPECT_EQ(f, -0.5f);
  EXPECT_TRUE(ParseFloat("0.1", f));
  EXPECT_EQ(f, 0.1f);
  EXPECT_FALSE(ParseFloat("1e39", f));  // beyond single precision
  EXPECT_TRUE(ParseFloat("-3.40282347e+38", f));  // rounds to the largest single
  EXPECT_EQ(f, -FLT_MAX);
  EXPECT_FALSE(ParseFloat("abc", f));
}

TEST(ScanLineTest, LiteralsAndWords) {
  std::int32_t meshes = -1;
  EXPECT_TRUE(ScanLine("MESHES 9", "MESHES %d", {&meshes}));
  EXPECT_EQ(meshes, 9);

  meshes = -1;
  EXPECT_TRUE(ScanLine("GEOSETS 1", "MESHES %d", {&meshes}));  // literal absent: skipped
  EXPECT_EQ(meshes, -1);

  meshes = -1;
  EXPECT_FALSE(ScanLine("MESHES", "MESHES %d", {&meshes}));  // the word is empty
  EXPECT_EQ(meshes, 0);

  std::string name;
  double x = 1, y = 1, z = 1;
  EXPECT_TRUE(ScanLine("   0:  -0.010000  -0.001560   0.006000   0.000000", "%s %f %f %f", {&name, &x, &y, &z}));
  EXPECT_EQ(name, "0:");
  EXPECT_DOUBLE_EQ(x, -0.01);
  EXPECT_DOUBLE_EQ(y, -0.00156);
  EXPECT_DOUBLE_EQ(z, 0.006);

  std::int32_t a = -1, b = -1;
  EXPECT_TRUE(ScanLine("5", "%d %d", {&a, &b}));  // the line runs out first
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, -1);

  // The literal is searched anywhere ahead, case-sensitively.
  std::int32_t frames = 0;
  EXPECT_TRUE(ScanLine("x y FRAMES 12", "FRAMES %d", {&frames}));
  EXPECT_EQ(frames, 12);
  frames = 3;
  EXPECT_TRUE(ScanLine("frames 12", "FRAMES %d", {&frames}));
  EXPECT_EQ(frames, 3);

  // A skipped conversion still uses up its target.
  std::int32_t first = -1, second = -1;
  EXPECT_TRUE(ScanLine("B 7", "A %d B %d", {&first, &second}));
  EXPECT_EQ(first, -1);
  EXPECT_EQ(second, 7);

  EXPECT_TRUE(ScanLine("anything", "no conversions", {}));
  EXPECT_TRUE(ScanLine("", "%d", {&a}));
}

TEST(ScanLineTest, ConversionLetters) {
  struct Case {
    const char* word;
    char letter;
    bool ok;
    std::uint32_t bits;  // expected pattern in a 32-bit target
  } const integerCases[] = {
      {"4294967295", 'u', true, 4294967295u},
      {"3000000000", 'u', true, 3000000000u},
      {"4294967296", 'u', true, 0},
      {"42949672950", 'u', true, 4294967295u},  // digits after the completing one are ignored
      {"2147483648", 'u', false, 0},            // the signed overflow is found only at the end
      {"12", 'U', true, 12},
      {"12a", 'u', false, 12},
      {"-5", 'd', true, static_cast<std::uint32_t>(-5)},
      {"x", 'd', false, 0},
      {"0x1F", 'x', true, 31},
      {"0X1f", 'X', true, 31},
      {"ff", 'x', true, 255},
      {"0x", 'x', false, 0},
      {"g", 'x', false, 0},
  };
  for (const auto& c : integerCases) {
    SCOPED_TRACE(std::string("%") + c.letter + " of \"" + c.word + "\"");
    std::uint32_t target = 0xDEADBEEF;
    const std::string format = std::string("%") + c.letter;
    EXPECT_EQ(ScanLine(c.word, format, {&target}), c.ok);
    if (c.ok || c.bits != 0) {
      EXPECT_EQ(target, c.bits);
    }
  }

  std::uint8_t byte = 0;
  EXPECT_TRUE(ScanLine("300", "%b", {&byte}));
  EXPECT_EQ(byte, 300 & 0xFF);

  char c = 'q';
  EXPECT_TRUE(ScanLine("Zed", "%c", {&c}));
  EXPECT_EQ(c, 'Z');

  double d = 0;
  float f = 0;
  EXPECT_TRUE(ScanLine("1e3 1e3", "%f %l", {&d, &f}));
  EXPECT_EQ(d, 1000.0);
  EXPECT_EQ(f, 1000.0f);
  EXPECT_FALSE(ScanLine("1.5x", "%f", {&d}));
  EXPECT_FALSE(ScanLine("1.5x", "%L", {&f}));
  EXPECT_FALSE(ScanLine("1e39", "%l", {&f}));  // no finite single

  std::int32_t untouched = 5;
  EXPECT_FALSE(ScanLine("7", "%q", {&untouched}));  // unknown letter: nothing stored
  EXPECT_EQ(untouched, 5);
  EXPECT_FALSE(ScanLine("7", "%", {&untouched}));   // "%" at the end of the format
  EXPECT_EQ(untouched, 5);

  // More conversions than targets: the extra ones are read but stored nowhere.
  std::int32_t only = 0;
  EXPECT_TRUE(ScanLine("1 2 3", "%d %d %d", {&only}));
  EXPECT_EQ(only, 1);
}

TEST(ScanLineTest, WordsAndLiteralsBeyondTheWorkBufferFail) {
  const std::string longest(kScanLineMaxWord, '7');
  std::string s;
  EXPECT_TRUE(ScanLine(longest, "%s", {&s}));
  EXPECT_EQ(s, longest);

  const std::string tooLong(kScanLineMaxWord + 1, '7');
  s = "kept";
  std::int32_t next = 0;
  EXPECT_FALSE(ScanLine(tooLong + " 5", "%s %d", {&s, &next}));
  EXPECT_EQ(s, "kept");
  EXPECT_EQ(next, 5);  // scanning goes on after the failed word

  const std::string literal(kScanLineMaxLiteral + 1, 'A');
  std::int32_t v = 3;
  EXPECT_FALSE(ScanLine(literal + " 9", literal + " %d", {&v}));
  EXPECT_EQ(v, 3);

  // A long line of many words is scanned in one pass without trouble.
  std::string many;
  for (int i = 0; i < 5000; ++i) many += "12345678901234567890 ";
  std::int32_t a = 0, b = 0;
  EXPECT_FALSE(ScanLine(many, "%d %d", {&a, &b}));
}

TEST(Angles, NormalizeAngleFoldsOnce) {
  const std::pair<double, double> cases[] = {
      {360, 0}, {359.5, 359.5}, {0, 0}, {-90, 270}, {370, 10}, {725, 365}, {-400, -40}, {720, 360},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(NormalizeAngle(in), out) << in;
}

TEST(Messages, ReportMessageGoesToTheInstalledSinkOnly) {
  ReportMessage(1, "nobody listens");  // no sink: nothing happens
  std::vector<std::string> seen;
  const TMessageSink previous = SetMessageSink([&](std::uint8_t kind, const std::string& text) {
    seen.push_back(std::to_string(kind) + ":" + text);
  });
  ReportMessage(1, "hello");
  SetMessageSink(previous);
  ReportMessage(1, "after");
  EXPECT_EQ(seen, std::vector<std::string>{"1:hello"});
}

}  // namespace
