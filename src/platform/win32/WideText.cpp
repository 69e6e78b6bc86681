#include "platform/win32/WideText.h"

#include <windows.h>

#include <climits>

namespace {

// The conversions take an int count; no path or setting comes near it, and
// a longer text is cut there rather than overflow the count.
int CountOf(std::size_t size) { return size > INT_MAX ? INT_MAX : static_cast<int>(size); }

}  // namespace

std::wstring Utf8ToWide(std::string_view text) {
  if (text.empty()) return {};
  const int count = CountOf(text.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), count, nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), count, wide.data(), length);
  return wide;
}

std::string WideToUtf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int count = CountOf(text.size());
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), count, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), count, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

bool IsValidUtf8(std::string_view text) {
  return text.empty() ||
         MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), CountOf(text.size()), nullptr, 0) > 0;
}
