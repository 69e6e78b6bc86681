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

  void CreateKeyWithRawValue(DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, subKey_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    if (data) {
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

  const DWORD number = 42;
  CreateKeyWithRawValue(REG_DWORD, &number, sizeof number);
  value = "stale";
  ASSERT_TRUE(store.ReadString("JK_DIR", value));
  EXPECT_EQ(value, "");  // only strings are settings
}

TEST(RegistrySettingsStoreKey, TheSaversKeyIsUnderSoftwareQuorvex) {
  EXPECT_STREQ(kSaverRegistryKey, "\\Software\\Quorvex\\Screen Saver");
}

}  // namespace
