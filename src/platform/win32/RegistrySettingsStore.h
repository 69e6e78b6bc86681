#pragma once
// The settings store over one registry key of HKEY_CURRENT_USER, holding
// REG_SZ values.

#include <string>

#include "platform/SettingsStore.h"

// The saver's key, from the root of HKEY_CURRENT_USER.
inline constexpr const char* kSaverRegistryKey = "\\Software\\Quorvex\\Screen Saver";

class TRegistrySettingsStore : public TSettingsStore {
 public:
  // keyPath is taken from the root of HKEY_CURRENT_USER; a leading backslash
  // is allowed (and usual).
  explicit TRegistrySettingsStore(std::string keyPath = kSaverRegistryKey);

  bool ReadString(const std::string& name, std::string& value) override;
  bool WriteString(const std::string& name, const std::string& value) override;
  bool HoldsValue(const std::string& name) override;

 private:
  std::string keyPath_;
};
