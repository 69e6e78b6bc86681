#include "platform/win32/RegistrySettingsStore.h"

#include <windows.h>

#include "platform/win32/RegistryValue.h"

namespace {

// Closes a key on every way out.
class KeyHandle {
 public:
  KeyHandle() = default;
  KeyHandle(const KeyHandle&) = delete;
  KeyHandle& operator=(const KeyHandle&) = delete;
  ~KeyHandle() {
    if (key_) RegCloseKey(key_);
  }
  HKEY* Out() { return &key_; }
  HKEY Get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

}  // namespace

TRegistrySettingsStore::TRegistrySettingsStore(std::string keyPath) : keyPath_(std::move(keyPath)) {
  if (!keyPath_.empty() && keyPath_[0] == '\\') keyPath_.erase(0, 1);
}

bool TRegistrySettingsStore::ReadString(const std::string& name, std::string& value) {
  // Reading needs no more than query rights: a key the user may read but not
  // change still gives its setting.
  KeyHandle key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath_.c_str(), 0, KEY_READ, key.Out()) != ERROR_SUCCESS) return false;
  switch (ReadRegistryString(key.Get(), name, value)) {
    case TRegistryRead::Read:
      return true;
    case TRegistryRead::Absent:
      // Only strings are settings; a value of another type reads as absent.
      value.clear();
      return true;
    case TRegistryRead::Failed:
      break;
  }
  return false;
}

bool TRegistrySettingsStore::WriteString(const std::string& name, const std::string& value) {
  if (value.size() >= MAXDWORD) return false;
  KeyHandle key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, keyPath_.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                      key.Out(), nullptr) != ERROR_SUCCESS) {
    return false;
  }
  return RegSetValueExA(key.Get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                        static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
}

std::unique_ptr<TSettingsStore> CreateSettingsStore() { return std::make_unique<TRegistrySettingsStore>(); }
