#include "platform/win32/RegistrySettingsStore.h"

#include <windows.h>

#include "platform/win32/RegistryValue.h"
#include "platform/win32/WideText.h"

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
  if (RegOpenKeyExW(HKEY_CURRENT_USER, Utf8ToWide(keyPath_).c_str(), 0, KEY_READ, key.Out()) != ERROR_SUCCESS) {
    return false;
  }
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

bool TRegistrySettingsStore::HoldsValue(const std::string& name) {
  KeyHandle key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, Utf8ToWide(keyPath_).c_str(), 0, KEY_READ, key.Out()) != ERROR_SUCCESS) {
    return false;
  }
  std::string value;
  return ReadRegistryString(key.Get(), name, value) == TRegistryRead::Read;
}

// A REG_SZ written through the wide API is stored as UTF-16, which is how
// Windows keeps every string; a build that reads it with the ANSI API gets
// it in its own code page, as any program does.
bool TRegistrySettingsStore::WriteString(const std::string& name, const std::string& value) {
  const std::wstring wide = Utf8ToWide(value);
  if (wide.size() >= MAXDWORD / sizeof(wchar_t)) return false;
  KeyHandle key;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, Utf8ToWide(keyPath_).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_WRITE, nullptr, key.Out(), nullptr) != ERROR_SUCCESS) {
    return false;
  }
  return RegSetValueExW(key.Get(), Utf8ToWide(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                        static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

std::unique_ptr<TSettingsStore> CreateSettingsStore() { return std::make_unique<TRegistrySettingsStore>(); }
