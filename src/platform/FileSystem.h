#pragma once
// The operating system's files, as the game file system needs them: open an
// existing file for reading, read, seek, size; ask whether a file exists; and
// the directory search that gives a file's last-write time and size.
//
// Paths keep their Windows form everywhere else. On POSIX both "\" and "/"
// separate folders, and a component that does not exist as spelled is
// matched without regard to case among its folder's entries, so that a game
// folder copied from Windows is found whatever the case of its names.
// Paths and names are UTF-8: on Windows they pass through the wide API, so
// that a folder named in any script opens whatever the user's code page.
//
// Failures raise EInOutError with the OS code and the platform's text.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TPlatformFile {
 public:
  // Opens an existing file for reading; others may read and write it meanwhile.
  static std::unique_ptr<TPlatformFile> OpenForReading(const std::string& path);

  TPlatformFile(const TPlatformFile&) = delete;
  TPlatformFile& operator=(const TPlatformFile&) = delete;
  // Closes the file if Close was not called; never raises.
  virtual ~TPlatformFile() = default;

  // Up to count bytes; fewer (also 0) at the end of the file.
  virtual std::int32_t Read(void* buffer, std::int32_t count) = 0;
  virtual std::int64_t Size() = 0;
  virtual std::int64_t Position() = 0;
  virtual void Seek(std::int64_t position) = 0;
  // Files are opened for reading only: this fails with the system's own error.
  virtual std::int32_t Write(const void* buffer, std::int32_t count) = 0;
  virtual void Close() = 0;

 protected:
  TPlatformFile() = default;
};

// Creates the file at the path, or empties the one there, for writing bytes
// with the C library (fwrite, fclose); null when that fails. The path is
// taken as given, not mapped: it names a file the user asked for, not one of
// the game's.
std::FILE* OpenFileForWriting(const std::string& path);

// True when a file (not a folder, pipe or device) exists at the path.
bool FileExists(const std::string& path);

// The names of the files (not folders, pipes or devices) directly in a
// folder, in no particular order; empty when the folder cannot be listed. The
// folder may end in a separator or not.
std::vector<std::string> ListFolderFiles(const std::string& folder);

// The names of the folders directly in a folder ("." and ".." left out), in
// no particular order; empty when the folder cannot be listed. On POSIX a
// link to a folder counts as one, as a Windows junction does.
std::vector<std::string> ListFolderSubfolders(const std::string& folder);

// What the file-system search tells of a file.
struct TFileStamp {
  std::uint32_t Time = 0;  // last write, packed DOS date (high 16 bits) and time, local time, 2 s steps
  std::uint32_t Size = 0;  // low 32 bits of the size
};
// Searches for the path (any attribute, folders included); false when nothing is there.
bool FindFileStamp(const std::string& path, TFileStamp& stamp);

// A key that is equal for two names exactly when the platform compares them
// as equal without regard to case: the file system's upper case of every
// letter on Windows, ASCII letters on POSIX. Lists of names are indexed by it.
std::string CaseInsensitiveKey(std::string_view name);

// Whether c ends a folder in a path: "\" everywhere, and "/" on POSIX.
bool IsPathSeparator(char c);
// The separator the platform spells its own paths with: "\" on Windows, "/"
// on POSIX (where "\" would be mapped, but reads oddly in a stored path).
char NativePathSeparator();

// Packs a broken-down local time into a DOS date and time (years before 1980
// give 1980-01-01 00:00:00, the earliest a DOS time can hold).
std::uint32_t PackDosDateTime(int year, int month, int day, int hour, int minute, int second);
