#include "platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <vector>

#include "core/Ascii.h"
#include "core/Errors.h"

namespace {

[[noreturn]] void RaiseOsError(int code) { throw EInOutError(code, std::strerror(code)); }


bool SameAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperCaseASCII(a[i]) != UpperCaseASCII(b[i])) return false;
  }
  return true;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Among the entries of `folder`, the name equal to `component` without regard
// to case; the smallest such name when several are, so that the choice does
// not depend on the order the folder lists them in. Empty when none is.
std::string FindEntryIgnoringCase(const std::string& folder, const std::string& component) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return {};
  std::string best;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (SameAscii(name, component) && (best.empty() || name < best)) best = name;
  }
  ::closedir(dir);
  return best;
}

// The Windows-form path as this file system spells it: "\" becomes "/", and
// each component that does not exist as spelled takes the spelling of an
// entry that matches it without regard to case. A component with no match is
// kept as spelled, so that the OS reports the path as missing.
std::string MapPath(const std::string& path) {
  std::string slashed = path;
  for (char& c : slashed) {
    if (c == '\\') c = '/';
  }
  if (slashed.empty() || Exists(slashed)) return slashed;

  std::string mapped;
  std::size_t start = 0;
  if (slashed[0] == '/') {
    mapped = "/";
    start = 1;
  }
  bool matching = true;  // once a component is missing, the rest cannot be found
  while (start <= slashed.size()) {
    std::size_t end = slashed.find('/', start);
    if (end == std::string::npos) end = slashed.size();
    const std::string component = slashed.substr(start, end - start);
    if (!component.empty()) {
      const std::string folder = mapped;
      std::string candidate = folder + component;
      if (matching && !Exists(candidate) && component != "." && component != "..") {
        const std::string found = FindEntryIgnoringCase(folder.empty() ? "." : folder, component);
        if (found.empty()) {
          matching = false;
        } else {
          candidate = folder + found;
        }
      }
      mapped = candidate;
      if (end < slashed.size()) mapped += '/';
    }
    start = end + 1;
  }
  return mapped;
}

// The names of a folder's entries of a kind (links followed), "." and ".."
// left out.
template <typename Kind>
std::vector<std::string> ListFolderEntries(const std::string& folder, Kind isWanted) {
  std::string mapped = MapPath(folder);
  if (mapped.empty()) mapped = ".";
  if (mapped.back() != '/') mapped += '/';
  std::vector<std::string> names;
  DIR* dir = ::opendir(mapped.c_str());
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    if (::stat((mapped + name).c_str(), &st) == 0 && isWanted(st)) names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

class PosixFile : public TPlatformFile {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override {
    if (fd_ >= 0) ::close(fd_);
  }

  std::int32_t Read(void* buffer, std::int32_t count) override {
    if (count <= 0) return 0;
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, static_cast<std::size_t>(count));
      if (n >= 0) return static_cast<std::int32_t>(n);
      if (errno != EINTR) RaiseOsError(errno);
    }
  }
  std::int64_t Size() override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) RaiseOsError(errno);
    return st.st_size;
  }
  std::int64_t Position() override {
    const off_t p = ::lseek(fd_, 0, SEEK_CUR);
    if (p < 0) RaiseOsError(errno);
    return p;
  }
  void Seek(std::int64_t position) override {
    if (::lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0) RaiseOsError(errno);
  }
  std::int32_t Write(const void* buffer, std::int32_t count) override {
    const ssize_t n = ::write(fd_, buffer, static_cast<std::size_t>(std::max(count, 0)));
    if (n < 0) RaiseOsError(errno);
    return static_cast<std::int32_t>(n);
  }
  void Close() override {
    const int fd = fd_;
    fd_ = -1;
    if (fd >= 0 && ::close(fd) != 0) RaiseOsError(errno);
  }

 private:
  int fd_;
};

}  // namespace

std::unique_ptr<TPlatformFile> TPlatformFile::OpenForReading(const std::string& path) {
  const std::string mapped = MapPath(path);
  // Non-blocking at first, so that a FIFO in the game folder cannot stall
  // the open; only regular files are game files.
  const int fd = ::open(mapped.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) RaiseOsError(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int code = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    RaiseOsError(code);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return std::make_unique<PosixFile>(fd);
}

std::FILE* OpenFileForWriting(const std::string& path) { return std::fopen(path.c_str(), "wb"); }

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(MapPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::string> ListFolderFiles(const std::string& folder) {
  return ListFolderEntries(folder, [](const struct stat& st) { return S_ISREG(st.st_mode); });
}

std::vector<std::string> ListFolderSubfolders(const std::string& folder) {
  return ListFolderEntries(folder, [](const struct stat& st) { return S_ISDIR(st.st_mode); });
}

bool FindFileStamp(const std::string& path, TFileStamp& stamp) {
  struct stat st {};
  if (::stat(MapPath(path).c_str(), &st) != 0) return false;
  const std::time_t mtime = st.st_mtime;
  std::tm local {};
  if (!::localtime_r(&mtime, &local)) return false;
  stamp.Time = PackDosDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                               local.tm_sec);
  stamp.Size = static_cast<std::uint32_t>(st.st_size);
  return true;
}

std::string CaseInsensitiveKey(std::string_view name) {
  std::string key(name);
  for (char& c : key) c = UpperCaseASCII(c);
  return key;
}

bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

char NativePathSeparator() { return '/'; }
