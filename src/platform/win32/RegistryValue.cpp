#include "platform/win32/RegistryValue.h"

#include <algorithm>
#include <vector>

#include "platform/win32/WideText.h"

namespace {

// A value may be changed by another program between the size query and the
// read; a few rounds settle that.
constexpr int kReadAttempts = 4;

}  // namespace

TRegistryRead ReadRegistryString(HKEY key, const std::string& name, std::string& value) {
  const std::wstring wideName = Utf8ToWide(name);
  std::vector<wchar_t> buffer;
  for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
    DWORD type = 0;
    DWORD size = 0;
    LONG rc = RegQueryValueExW(key, wideName.c_str(), nullptr, &type, nullptr, &size);
    if (rc == ERROR_FILE_NOT_FOUND) return TRegistryRead::Absent;
    if (rc != ERROR_SUCCESS) return TRegistryRead::Failed;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return TRegistryRead::Absent;
    // The size is in bytes and need not be even; the buffer has room for all of them.
    buffer.assign(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    rc = RegQueryValueExW(key, wideName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size);
    if (rc == ERROR_MORE_DATA) continue;
    if (rc != ERROR_SUCCESS) return TRegistryRead::Failed;
    // The data need not end in a zero; when it does, that zero is the
    // terminator, not part of the value. An odd last byte is half a
    // character, and dropped.
    std::size_t length = std::min<std::size_t>(size / sizeof(wchar_t), buffer.size());
    if (length > 0 && buffer[length - 1] == L'\0') --length;
    value = WideToUtf8(std::wstring_view(buffer.data(), length));
    return TRegistryRead::Read;
  }
  return TRegistryRead::Failed;
}

bool ReadRegistryString(HKEY root, const std::string& path, REGSAM view, const std::string& name,
                        std::string& value) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, Utf8ToWide(path).c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS) return false;
  const bool read = ReadRegistryString(key, name, value) == TRegistryRead::Read;
  RegCloseKey(key);
  return read;
}
