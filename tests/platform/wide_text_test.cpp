#include "platform/win32/WideText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// UTF-8 and UTF-16 side by side, both ways; the bytes are spelled out so
// that the test reads the same whatever the compiler takes the source for.
TEST(WideText, WellFormedTextConvertsBothWaysUnchanged) {
  struct Case {
    const char* what;
    std::string utf8;
    std::wstring wide;
  } const cases[] = {
      {"empty", "", L""},
      {"ASCII", "C:\\Games\\Jedi Knight", L"C:\\Games\\Jedi Knight"},
      {"Latin", "C:\\Jeux\\\xc3\xa9t\xc3\xa9", L"C:\\Jeux\\\x00e9t\x00e9"},
      {"Cyrillic", "C:\\\xd0\x98\xd0\xb3\xd1\x80\xd1\x8b\\Jedi Knight", L"C:\\\x0418\x0433\x0440\x044b\\Jedi Knight"},
      {"beyond the BMP", "\xf0\x9f\x8e\xae.gob", L"\xd83c\xdfae.gob"},  // U+1F3AE, a surrogate pair
      {"a zero inside", std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(IsValidUtf8(c.utf8));
    EXPECT_EQ(Utf8ToWide(c.utf8), c.wide);
    EXPECT_EQ(WideToUtf8(c.wide), c.utf8);
  }
}

// Text from outside (a data file's bytes, a damaged registry value) is taken
// as it comes: what is not well formed becomes U+FFFD and the rest stays.
TEST(WideText, IllFormedTextBecomesReplacementCharacters) {
  struct Case {
    const char* what;
    std::string utf8;
    std::wstring wide;
  } const cases[] = {
      {"a Latin-1 byte", "\xe9t\xe9", L"\xfffdt\xfffd"},
      {"a lone continuation byte", "a\x80z", L"a\xfffdz"},
      {"a byte no UTF-8 has", "a\xffz", L"a\xfffdz"},
      {"a sequence cut off at the end", "ok\xd0", L"ok\xfffd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(IsValidUtf8(c.utf8));
    EXPECT_EQ(Utf8ToWide(c.utf8), c.wide);
  }
  // A surrogate without its pair, as a damaged UTF-16 name may hold.
  EXPECT_EQ(WideToUtf8(std::wstring(L"a\xd800z")), "a\xef\xbf\xbdz");
}

}  // namespace
