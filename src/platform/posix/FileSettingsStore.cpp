#include "platform/posix/FileSettingsStore.h"

#include "core/Ascii.h"
#include "platform/posix/HomeFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace {

// A settings file holds one short line per setting; anything much larger is
// not ours, and reading it whole would cost unbounded memory.
constexpr off_t kMaxSettingsFileSize = 16 * 1024 * 1024;

constexpr const char* kFileHeader = "# Morvane Screen Saver settings\n";

bool NeedsEscape(unsigned char c) { return c < 0x20 || c == 0x7F || c == '%'; }

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { Close(); }
  int Get() const { return fd_; }
  bool Close() {
    if (fd_ < 0) return true;
    const int rc = ::close(fd_);
    fd_ = -1;
    return rc == 0;
  }

 private:
  int fd_;
};

// Reads the whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& contents) {
  // Non-blocking, so that a FIFO in the file's place cannot stall start-up;
  // it is refused below as not a regular file.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.Get() < 0) return false;
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxSettingsFileSize) return false;
  contents.clear();
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    contents.append(buffer, static_cast<std::size_t>(n));
    if (contents.size() > static_cast<std::size_t>(kMaxSettingsFileSize)) return false;
  }
}

bool WriteAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The first line that sets `name` (NAME=VALUE): where its text begins and
// ends, the line feed and one carriage return before it left out (an editor
// that writes CR LF). False when no line does. Lines are looked at in place:
// a file of many short lines costs no memory beyond its own bytes.
bool FindSettingLine(const std::string& contents, const std::string& name, std::size_t& begin, std::size_t& end) {
  std::size_t start = 0;
  while (start < contents.size()) {
    const std::size_t lineFeed = contents.find('\n', start);
    std::size_t stop = lineFeed == std::string::npos ? contents.size() : lineFeed;
    if (stop > start && contents[stop - 1] == '\r') --stop;
    const std::string_view line(contents.data() + start, stop - start);
    if (line.size() > name.size() && line.compare(0, name.size(), name) == 0 && line[name.size()] == '=') {
      begin = start;
      end = stop;
      return true;
    }
    if (lineFeed == std::string::npos) break;
    start = lineFeed + 1;
  }
  return false;
}

// Creates every missing folder of `dir` (like mkdir -p).
bool MakeFolders(const std::string& dir) {
  if (dir.empty()) return true;
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const std::size_t slash = dir.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolders(dir.substr(0, slash))) return false;
  return ::mkdir(dir.c_str(), 0755) == 0 || errno == EEXIST;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string EncodeSettingValue(const std::string& value) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (const char ch : value) {
    const auto c = static_cast<unsigned char>(ch);
    if (NeedsEscape(c)) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += ch;
    }
  }
  return out;
}

std::string DecodeSettingValue(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexDigitValue(text[i + 1]) >= 0 && HexDigitValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexDigitValue(text[i + 1]) * 16 + HexDigitValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];  // a "%" that starts no escape was typed by hand: keep it
    }
  }
  return out;
}

TFileSettingsStore::TFileSettingsStore(std::string path) : path_(std::move(path)) {}

bool TFileSettingsStore::ReadString(const std::string& name, std::string& value) {
  if (path_.empty()) return false;
  std::string contents;
  if (!ReadWholeFile(path_, contents)) return false;
  std::size_t begin = 0, end = 0;
  if (!FindSettingLine(contents, name, begin, end)) {
    value.clear();
    return true;
  }
  const std::size_t at = begin + name.size() + 1;
  value = DecodeSettingValue(contents.substr(at, end - at));
  return true;
}

bool TFileSettingsStore::HoldsValue(const std::string& name) {
  std::string contents;
  std::size_t begin = 0, end = 0;
  return !path_.empty() && ReadWholeFile(path_, contents) && FindSettingLine(contents, name, begin, end);
}

bool TFileSettingsStore::WriteString(const std::string& name, const std::string& value) {
  return WriteStrings({{name, value}});
}

bool TFileSettingsStore::WriteStrings(const std::vector<std::pair<std::string, std::string>>& values) {
  if (path_.empty()) return false;
  for (const auto& [name, value] : values) {
    if (name.empty() || name.find_first_of("=\n\r") != std::string::npos) return false;
  }
  const std::string folder = FolderOf(path_);
  if (!MakeFolders(folder)) return false;

  std::string output;
  mode_t mode = 0644;
  if (ReadWholeFile(path_, output)) {
    struct stat st {};
    // The new file keeps the old one's permissions: a user who made it
    // private keeps it private.
    if (::stat(path_.c_str(), &st) == 0) mode = st.st_mode & 07777;
  } else {
    struct stat st {};
    if (::stat(path_.c_str(), &st) == 0) return false;  // there, but not ours to replace
    output = kFileHeader;
  }
  // Each setting's line is replaced, or one is added at the end; every
  // other byte of the file stays as it was, line ends included, so that
  // writing one setting never changes how another reads.
  for (const auto& [name, value] : values) {
    const std::string entry = name + "=" + EncodeSettingValue(value);
    std::size_t begin = 0, end = 0;
    if (FindSettingLine(output, name, begin, end)) {
      output.replace(begin, end - begin, entry);
    } else {
      if (!output.empty() && output.back() != '\n') output += '\n';
      output += entry + "\n";
    }
  }

  // The whole new file beside the old one, on the disk, before it takes the
  // old one's name in one step: a process killed or a machine stopped at any
  // moment leaves the old file or the new one, never a part of either.
  std::string tempPath = path_ + ".XXXXXX";
  FileDescriptor fd(::mkstemp(tempPath.data()));
  if (fd.Get() < 0) return false;
  const bool written = ::fchmod(fd.Get(), mode) == 0 && WriteAll(fd.Get(), output) && ::fsync(fd.Get()) == 0 &&
                       fd.Close() && ::rename(tempPath.c_str(), path_.c_str()) == 0;
  if (!written) {
    ::unlink(tempPath.c_str());
    return false;
  }
  // And the folder's new entry on the disk too, so that the rename itself
  // survives a power cut; the file is in place whether this succeeds or not.
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() >= 0) ::fsync(dir.Get());
  return true;
}

std::string DefaultSettingsPath() {
  std::string base;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const std::string homeDir = HomeFolder();
    if (homeDir.empty()) return {};
    base = homeDir + "/.config";
  }
  return base + "/morvane/settings.ini";
}

std::unique_ptr<TSettingsStore> CreateSettingsStore() {
  return std::make_unique<TFileSettingsStore>(DefaultSettingsPath());
}
