#include "platform/win32/RegistrySettingsStore.h"

#include <windows.h>

#include <algorithm>
#include <vector>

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

// A value may be changed by another program between the size query and the
// read; a few rounds settle that.
constexpr int kReadAttempts = 4;

}  // namespace

TRegistrySettingsStore::TRegistrySettingsStore(std::string keyPath) : keyPath_(std::move(keyPath)) {
  if (!keyPath_.empty() && keyPath_[0] == '\\') keyPath_.erase(0, 1);
}

bool TRegistrySettingsStore::ReadString(const std::string& name, std::string& value) {
  // Reading needs no more than query rights: a key the user may read but not
  // change still gives its setting.
  KeyHandle key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath_.c_str(), 0, KEY_READ, key.Out()) != ERROR_SUCCESS) return false;

  std::vector<char> buffer;
  for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
    DWORD type = 0;
    DWORD size = 0;
    LONG rc = RegQueryValueExA(key.Get(), name.c_str(), nullptr, &type, nullptr, &size);
    if (rc == ERROR_FILE_NOT_FOUND) {
      value.clear();
      return true;
    }
    if (rc != ERROR_SUCCESS) return false;
    // Only strings are settings; a value of another type reads as absent.
    if (type != REG_SZ && type != REG_EXPAND_SZ) {
      value.clear();
      return true;
    }
    buffer.assign(size, '\0');
    rc = RegQueryValueExA(key.Get(), name.c_str(), nullptr, &type,
                          reinterpret_cast<BYTE*>(buffer.data()), &size);
    if (rc == ERROR_MORE_DATA) continue;
    if (rc != ERROR_SUCCESS) return false;
    // The data need not end in a zero byte; when it does, that byte is the
    // terminator, not part of the value.
    std::size_t length = std::min<std::size_t>(size, buffer.size());
    if (length > 0 && buffer[length - 1] == '\0') --length;
    value.assign(buffer.data(), length);
    return true;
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
