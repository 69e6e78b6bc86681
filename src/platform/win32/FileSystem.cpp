#include "platform/FileSystem.h"

#include <windows.h>

#include "core/Errors.h"
#include "platform/win32/SystemMessage.h"

std::string SystemMessage(DWORD code) {
  char* text = nullptr;
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message = length && text ? std::string(text, length) : "System error " + std::to_string(code);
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
  const HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) RaiseLastError();
  // Names such as COM1 or NUL open devices, not files; game files are on disk.
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    SetLastError(ERROR_FILE_NOT_FOUND);
    RaiseLastError();
  }
  return std::make_unique<Win32File>(handle);
}

bool FileExists(const std::string& path) {
  // A path on a drive without its disk (a Steam library on a stick that is
  // not plugged in) is answered "no", without the system asking for the disk.
  DWORD previousMode = 0;
  const BOOL quiet = SetThreadErrorMode(SEM_FAILCRITICALERRORS, &previousMode);
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (quiet) SetThreadErrorMode(previousMode, nullptr);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<std::string> ListFolderFiles(const std::string& folder) {
  std::string pattern = folder;
  if (!pattern.empty() && pattern.back() != '\\' && pattern.back() != '/' && pattern.back() != ':') pattern += '\\';
  pattern += '*';
  std::vector<std::string> names;
  WIN32_FIND_DATAA data {};
  const HANDLE search = FindFirstFileA(pattern.c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(data.cFileName);
  } while (FindNextFileA(search, &data));
  FindClose(search);
  return names;
}

bool FindFileStamp(const std::string& path, TFileStamp& stamp) {
  // A search, not an open: it answers for files others hold open exclusively.
  // Wildcards would make it answer for some other file; the "?" of a "\\?\"
  // prefix is no wildcard.
  const std::size_t prefix = path.rfind("\\\\?\\", 0) == 0 || path.rfind("\\\\.\\", 0) == 0 ? 4 : 0;
  if (path.find_first_of("*?", prefix) != std::string::npos) return false;
  WIN32_FIND_DATAA data {};
  const HANDLE search = FindFirstFileA(path.c_str(), &data);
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
  // The sort key of the user's locale ignoring case: two names have equal keys
  // exactly when CompareStringA finds them equal.
  if (name.empty()) return {};
  const int length = static_cast<int>(name.size());
  const int keySize = LCMapStringA(LOCALE_USER_DEFAULT, LCMAP_SORTKEY | NORM_IGNORECASE, name.data(), length,
                                   nullptr, 0);
  if (keySize <= 0) return std::string(name);
  std::string key(static_cast<std::size_t>(keySize), '\0');
  LCMapStringA(LOCALE_USER_DEFAULT, LCMAP_SORTKEY | NORM_IGNORECASE, name.data(), length, key.data(), keySize);
  return key;
}

bool IsPathSeparator(char c) { return c == '\\'; }

char NativePathSeparator() { return '\\'; }
