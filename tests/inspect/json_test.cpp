#include "Json.h"

#include <gtest/gtest.h>

#include <charconv>
#include <limits>
#include <string>

namespace {

template <typename Real>
Real ReadBack(const std::string& text) {
  Real value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(ec == std::errc() && end == text.data() + text.size()) << text;
  return value;
}

struct QuoteCase {
  const char* what;
  std::string bytes;
  std::string json;
};

TEST(JsonTest, QuotesAnyBytesAsValidJson) {
  const QuoteCase cases[] = {
      {"plain text", "3do\\ky.3do", R"("3do\\ky.3do")"},
      {"quote and backslash", "a\"b\\c", R"("a\"b\\c")"},
      {"short escapes", "\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {"other control bytes", std::string("\x01\x1f\0z", 4), R"("\u0001\u001f\u0000z")"},
      {"DEL is allowed as it is", "\x7f", "\"\x7f\""},
      {"a lone Latin-1 byte", "caf\xe9", R"("caf\u00e9")"},
      {"two-byte UTF-8", "caf\xc3\xa9", "\"caf\xc3\xa9\""},
      {"three-byte UTF-8", "\xe2\x82\xac", "\"\xe2\x82\xac\""},
      {"four-byte UTF-8", "\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},
      {"a sequence cut by the end", "\xc3", R"("\u00c3")"},
      {"a sequence cut by ASCII", "\xe2\x82z", R"("\u00e2\u0082z")"},
      {"an overlong form", "\xc0\xaf", R"("\u00c0\u00af")"},
      {"an overlong three-byte form", "\xe0\x80\xaf", R"("\u00e0\u0080\u00af")"},
      {"a surrogate", "\xed\xa0\x80", R"("\u00ed\u00a0\u0080")"},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", R"("\u00f4\u0090\u0080\u0080")"},
      {"a lone continuation byte", "\x80", R"("\u0080")"},
  };
  for (const QuoteCase& c : cases) {
    EXPECT_EQ(JsonQuote(c.bytes), c.json) << c.what;
  }
}

TEST(JsonTest, NumbersReadBackAsTheSameValue) {
  const double doubles[] = {0.0, 1.0, -2.5, 0.1, 1.0 / 3.0, 123456789012345678.0, 1e300, -1e-300,
                            std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max()};
  for (double d : doubles) {
    const std::string text = JsonDouble(d);
    EXPECT_EQ(ReadBack<double>(text), d) << text;
  }
  const float floats[] = {0.0f, 0.1f, -1.0f / 3.0f, 16777217.0f, 3.4e38f, std::numeric_limits<float>::denorm_min()};
  for (float f : floats) {
    const std::string text = JsonFloat(f);
    EXPECT_EQ(ReadBack<float>(text), f) << text;
  }
}

TEST(JsonTest, NumberTextHasTheStatedDigits) {
  const struct {
    double value;
    const char* text;
  } doubles[] = {
      {0.1, "0.10000000000000001"},
      {1.0, "1"},
      {-0.0, "-0"},
      {1e21, "1e+21"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
  };
  for (const auto& c : doubles) EXPECT_EQ(JsonDouble(c.value), c.text);
  EXPECT_EQ(JsonFloat(0.1f), "0.100000001");
  EXPECT_EQ(JsonFloat(1.5f), "1.5");
}

TEST(JsonTest, WriterPlacesSeparators) {
  JsonWriter json;
  json.BeginObject();
  json.Key("values");
  json.BeginArray();
  json.Int(-7);
  json.Double(2.5);
  json.Float(0.5f);
  json.Bool(true);
  json.Null();
  json.BeginArray();
  json.EndArray();
  json.EndArray();
  json.Key("empty");
  json.BeginObject();
  json.EndObject();
  json.Key("name");
  json.String("x");
  json.EndObject();
  EXPECT_EQ(json.Text(), R"({"values": [-7, 2.5, 0.5, true, null, []], "empty": {}, "name": "x"})"
                         "\n");
}

}  // namespace
