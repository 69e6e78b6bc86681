#include "platform/FileSystem.h"

#include <windows.h>

#include <cstdio>

#include "core/Ascii.h"
#include "core/Errors.h"
#include "platform/win32/SystemMessage.h"
#include "platform/win32/WideText.h"

std::string SystemMessage(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message =
      length && text ? WideToUtf8(std::wstring_view(text, length)) : "System error " + std::to_string(code);
  if (text) LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ')) {
    message.pop_back();
  }
  return message;
}

namespace {

[[noreturn]] void RaiseLastError() {
  const DWORD code = GetLastError();
  throw EInOutError(static_cast<std::int32_t>(code), SystemMessage(code));
}

class Win32File : public TPlatformFile {
 public:
  explicit Win32File(HANDLE handle) : handle_(handle) {}
  ~Win32File() override {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }

  std::int32_t Read(void* buffer, std::int32_t count) override {
    if (count <= 0) return 0;
    DWORD done = 0;
    if (!ReadFile(handle_, buffer, static_cast<DWORD>(count), &done, nullptr)) RaiseLastError();
    return static_cast<std::int32_t>(done);
  }
  std::int64_t Size() override {
    LARGE_INTEGER size {};
    if (!GetFileSizeEx(handle_, &size)) RaiseLastError();
    return size.QuadPart;
  }
  std::int64_t Position() override {
    LARGE_INTEGER zero {}, position {};
    if (!SetFilePointerEx(handle_, zero, &position, FILE_CURRENT)) RaiseLastError();
    return position.QuadPart;
  }
  void Seek(std::int64_t position) override {
    LARGE_INTEGER target {};
    target.QuadPart = position;
    if (!SetFilePointerEx(handle_, target, nullptr, FILE_BEGIN)) RaiseLastError();
  }
  std::int32_t Write(const void* buffer, std::int32_t count) override {
    DWORD done = 0;
    if (!WriteFile(handle_, buffer, static_cast<DWORD>(count < 0 ? 0 : count), &done, nullptr)) RaiseLastError();
    return static_cast<std::int32_t>(done);
  }
  void Close() override {
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    if (handle != INVALID_HANDLE_VALUE && !CloseHandle(handle)) RaiseLastError();
  }

 private:
  HANDLE handle_;
};

}  // namespace

std::unique_ptr<TPlatformFile> TPlatformFile::OpenForReading(const std::string& path) {
  const HANDLE handle = CreateFileW(Utf8ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) RaiseLastError();
  // Names such as COM1 or NUL open devices, not files; game files are on disk.
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    SetLastError(ERROR_FILE_NOT_FOUND);
    RaiseLastError();
  }
  return std::make_unique<Win32File>(handle);
}

std::FILE* OpenFileForWriting(const std::string& path) { return _wfopen(Utf8ToWide(path).c_str(), L"wb"); }

bool FileExists(const std::string& path) {
  // A path on a drive without its disk (a Steam library on a stick that is
  // not plugged in) is answered "no", without the system asking for the disk.
  DWORD previousMode = 0;
  const BOOL quiet = SetThreadErrorMode(SEM_FAILCRITICALERRORS, &previousMode);
  const DWORD attributes = GetFileAttributesW(Utf8ToWide(path).c_str());
  if (quiet) SetThreadErrorMode(previousMode, nullptr);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

namespace {

// The names of a folder's entries that are folders (or that are not), "."
// and ".." left out.
std::vector<std::string> ListFolderEntries(const std::string& folder, bool folders) {
  std::string pattern = folder;
  if (!pattern.empty() && pattern.back() != '\\' && pattern.back() != '/' && pattern.back() != ':') pattern += '\\';
  pattern += '*';
  std::vector<std::string> names;
  WIN32_FIND_DATAW data {};
  // A folder on a drive without its disk (a Steam library on a stick that is
  // not plugged in) lists nothing, without the system asking for the disk.
  DWORD previousMode = 0;
  const BOOL quiet = SetThreadErrorMode(SEM_FAILCRITICALERRORS, &previousMode);
  const HANDLE search = FindFirstFileW(Utf8ToWide(pattern).c_str(), &data);
  if (quiet) SetThreadErrorMode(previousMode, nullptr);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const std::wstring name = data.cFileName;
    if (isFolder == folders && name != L"." && name != L"..") names.push_back(WideToUtf8(name));
  } while (FindNextFileW(search, &data));
  FindClose(search);
  return names;
}

}  // namespace

std::vector<std::string> ListFolderFiles(const std::string& folder) { return ListFolderEntries(folder, false); }

std::vector<std::string> ListFolderSubfolders(const std::string& folder) { return ListFolderEntries(folder, true); }

bool FindFileStamp(const std::string& path, TFileStamp& stamp) {
  // A search, not an open: it answers for files others hold open exclusively.
  // Wildcards would make it answer for some other file; the "?" of a "\\?\"
  // prefix is no wildcard.
  const std::size_t prefix = path.rfind("\\\\?\\", 0) == 0 || path.rfind("\\\\.\\", 0) == 0 ? 4 : 0;
  if (path.find_first_of("*?", prefix) != std::string::npos) return false;
  WIN32_FIND_DATAW data {};
  const HANDLE search = FindFirstFileW(Utf8ToWide(path).c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  // Local time as it was at the file's time, not with today's daylight
  // saving offset: a recorded stamp must not change when the clocks do.
  SYSTEMTIME utc {}, local {};
  if (FileTimeToSystemTime(&data.ftLastWriteTime, &utc) && SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) {
    stamp.Time = PackDosDateTime(local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond);
  } else {
    stamp.Time = PackDosDateTime(1979, 1, 1, 0, 0, 0);  // the earliest DOS time
  }
  stamp.Size = data.nFileSizeLow;
  return true;
}

std::string CaseInsensitiveKey(std::string_view name) {
  // Upper case as the file system has it: the invariant mapping that
  // CompareStringOrdinal ignores case by, not a language's (no Turkish dotted
  // I). Two names get equal keys exactly when Windows would open the same
  // file for both: "Игры" and "ИГРЫ", "été" and "ÉTÉ", never "ß" and "SS".
  if (name.empty()) return {};
  if (!IsValidUtf8(name)) {
    // Bytes from a data file in some 8-bit encoding: converted, each stray
    // byte would become the same U+FFFD and two names one key. Their ASCII
    // letters are folded and the rest kept; such a key is no UTF-8, so it
    // never equals the key of a well-formed name.
    return UpperCaseASCII(name);
  }
  const std::wstring wide = Utf8ToWide(name);
  const int length = static_cast<int>(wide.size());
  const int keySize =
      LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.data(), length, nullptr, 0, nullptr, nullptr, 0);
  if (keySize <= 0) return std::string(name);
  std::wstring upper(static_cast<std::size_t>(keySize), L'\0');
  LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.data(), length, upper.data(), keySize, nullptr, nullptr,
                0);
  return WideToUtf8(upper);
}

bool IsPathSeparator(char c) { return c == '\\'; }

char NativePathSeparator() { return '\\'; }
