#include "platform/win32/RegistrySettingsStore.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "platform/settings_values.h"

namespace {

// Each run works under a key of its own, removed afterwards, so that the
// saver's real setting is never touched.
class RegistrySettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    subKey_ = "Software\\Quorvex\\Morvane Tests " + std::to_string(GetCurrentProcessId());
    RegDeleteTreeA(HKEY_CURRENT_USER, subKey_.c_str());
  }
  void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, subKey_.c_str()); }

  // The path as the saver writes it: from the root, with a leading backslash.
  std::string StorePath() const { return "\\" + subKey_; }

  // Written through the ANSI API, as an older build and most tools write,
  // or through the wide one with data of any size.
  void CreateKeyWithRawValue(DWORD type, const void* data, DWORD size, bool wide = false) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, subKey_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    if (data && wide) {
      ASSERT_EQ(RegSetValueExW(key, L"JK_DIR", 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    } else if (data) {
      ASSERT_EQ(RegSetValueExA(key, "JK_DIR", 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    }
    RegCloseKey(key);
  }

  std::string subKey_;
};

TEST_F(RegistrySettingsStoreTest, KeyMissingValueMissingValuePresent) {
  TRegistrySettingsStore store(StorePath());
  std::string value = "unchanged";
  EXPECT_FALSE(store.ReadString("JK_DIR", value));
  EXPECT_EQ(value, "unchanged");

  CreateKeyWithRawValue(REG_SZ, nullptr, 0);  // the key alone
  EXPECT_TRUE(store.ReadString("JK_DIR", value));
  EXPECT_EQ(value, "");

  const char stored[] = "D:\\JK";
  CreateKeyWithRawValue(REG_SZ, stored, sizeof stored);
  EXPECT_TRUE(store.ReadString("JK_DIR", value));
  EXPECT_EQ(value, "D:\\JK");
}

TEST_F(RegistrySettingsStoreTest, WritesAStringValueUnderTheKeyItCreates) {
  TRegistrySettingsStore store(StorePath());
  ASSERT_TRUE(store.WriteString("JK_DIR", "C:\\Games\\Jedi Knight"));
  char data[64] = {};
  DWORD size = sizeof data, type = 0;
  ASSERT_EQ(RegGetValueA(HKEY_CURRENT_USER, subKey_.c_str(), "JK_DIR", RRF_RT_ANY, &type, data, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_STREQ(data, "C:\\Games\\Jedi Knight");

  // Any folder name is stored as the text it is, for every reader.
  ASSERT_TRUE(store.WriteString("JK_DIR", "C:\\\xd0\x98\xd0\xb3\xd1\x80\xd1\x8b\\Jedi Knight"));  // Игры
  wchar_t wide[64] = {};
  size = sizeof wide;
  ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, std::wstring(subKey_.begin(), subKey_.end()).c_str(), L"JK_DIR",
                         RRF_RT_ANY, &type, wide, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_STREQ(wide, L"C:\\\x0418\x0433\x0440\x044b\\Jedi Knight");
}

TEST_F(RegistrySettingsStoreTest, ValuesReadBackUnchanged) {
  TRegistrySettingsStore store(StorePath());
  for (const std::string& written : RoundTripSettingValues()) {
    SCOPED_TRACE(written.substr(0, 40));
    ASSERT_TRUE(store.WriteString("JK_DIR", written));
    std::string read = "stale";
    ASSERT_TRUE(TRegistrySettingsStore(StorePath()).ReadString("JK_DIR", read));
    EXPECT_EQ(read, written);
  }
}

TEST_F(RegistrySettingsStoreTest, DataWithoutTerminatorAndOtherTypes) {
  TRegistrySettingsStore store(StorePath());
  std::string value;
  const char unterminated[] = {'E', ':', '\\', 'J'};
  CreateKeyWithRawValue(REG_SZ, unterminated, sizeof unterminated);
  ASSERT_TRUE(store.ReadString("JK_DIR", value));
  EXPECT_EQ(value, "E:\\J");

  // Through the wide API: no terminator either, and an odd byte at the end
  // (half a character, dropped); a REG_EXPAND_SZ reads as it is.
  const wchar_t wideUnterminated[] = {L'F', L':', L'\\', L'\x0418', L'\0'};
  CreateKeyWithRawValue(REG_SZ, wideUnterminated, 4 * sizeof(wchar_t), true);
  ASSERT_TRUE(store.ReadString("JK_DIR", value));
  EXPECT_EQ(value, "F:\\\xd0\x98");
  CreateKeyWithRawValue(REG_SZ, wideUnterminated, 4 * sizeof(wchar_t) + 1, true);
  ASSERT_TRUE(store.ReadString("JK_DIR", value));
  EXPECT_EQ(value, "F:\\\xd0\x98");
  const wchar_t expandable[] = L"%ProgramFiles%\\JK";
  CreateKeyWithRawValue(REG_EXPAND_SZ, expandable, sizeof expandable, true);
  ASSERT_TRUE(store.ReadString("JK_DIR", value));
  EXPECT_EQ(value, "%ProgramFiles%\\JK");

  const DWORD number = 42;
  CreateKeyWithRawValue(REG_DWORD, &number, sizeof number);
  value = "stale";
  ASSERT_TRUE(store.ReadString("JK_DIR", value));
  EXPECT_EQ(value, "");  // only strings are settings
}

// Only text the program made itself is stored, and that is UTF-8; bytes that
// are not (a name in an 8-bit encoding) still store, each as U+FFFD.
TEST_F(RegistrySettingsStoreTest, BytesThatAreNoUtf8AreStoredAsReplacementCharacters) {
  TRegistrySettingsStore store(StorePath());
  ASSERT_TRUE(store.WriteString("JK_DIR", "\xe9t\xe9\\Jeux"));
  std::string read;
  ASSERT_TRUE(store.ReadString("JK_DIR", read));
  EXPECT_EQ(read, "\xef\xbf\xbdt\xef\xbf\xbd\\Jeux");
}

TEST(RegistrySettingsStoreKey, TheSaversKeyIsUnderSoftwareQuorvex) {
  EXPECT_STREQ(kSaverRegistryKey, "\\Software\\Quorvex\\Screen Saver");
}

}  // namespace
