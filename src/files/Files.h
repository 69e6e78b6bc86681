#pragma once
// The file objects every byte of the game's data comes through: the abstract
// TFile, files on disk, the block-buffered line reader, archive members and
// the directory of an archive.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Errors.h"
#include "platform/FileSystem.h"

// A byte stream with a name, a size and a position. Close closes the file and
// destroys the object; whoever opens a file closes it exactly once.
class TFile {
 public:
  TFile(const TFile&) = delete;
  TFile& operator=(const TFile&) = delete;

  virtual std::string GetFullName() = 0;
  virtual std::string GetName() = 0;
  virtual std::int32_t Read(void* buffer, std::int32_t count) = 0;
  virtual std::int32_t Write(const void* buffer, std::int32_t count) = 0;
  virtual std::int32_t GetSize() = 0;
  virtual std::int32_t GetPos() = 0;
  virtual void Seek(std::int32_t position) = 0;
  virtual void Close() = 0;

 protected:
  TFile() = default;
  virtual ~TFile() = default;
};

// Closes a file when its owner lets go of it. An error of Close is dropped
// here; call release()->Close() where it must be seen.
struct TFileCloser {
  void operator()(TFile* file) const noexcept;
};
using TFilePtr = std::unique_ptr<TFile, TFileCloser>;

// The part of a path after its last backslash or colon (or "/" on POSIX).
std::string ExtractName(const std::string& path);
// The part up to and including that separator; empty when there is none.
std::string ExtractDirectory(const std::string& path);

// A file on disk, open for reading. Its name is the path exactly as given.
class TDiskFile : public TFile {
 public:
  explicit TDiskFile(const std::string& path);

  std::string GetFullName() override;
  std::string GetName() override;
  std::int32_t Read(void* buffer, std::int32_t count) override;
  // Always raises: the file is open for reading only.
  std::int32_t Write(const void* buffer, std::int32_t count) override;
  std::int32_t GetSize() override;
  std::int32_t GetPos() override;
  void Seek(std::int32_t position) override;
  void Close() override;

 private:
  std::string path_;
  std::unique_ptr<TPlatformFile> file_;
};

// Hands out the text of a file one line at a time, from blocks of at most
// 8096 bytes. Lines come without their line end and are cut at 4096
// characters (the rest up to the line feed is skipped). Owns its file.
class TTextFile {
 public:
  static constexpr std::uint16_t kBlockSize = 8096;
  static constexpr std::int32_t kMaxLineLength = 4096;

  explicit TTextFile(TFilePtr file);
  TTextFile(const TTextFile&) = delete;
  TTextFile& operator=(const TTextFile&) = delete;
  ~TTextFile();

  std::string ReadLine();
  // The same into `line`, reusing its storage: for readers of large texts.
  void ReadLine(std::string& line);
  bool AtEnd() const { return Len == 0; }
  TFile& File() { return *file_; }

  std::int32_t LineNumber = 0;  // ReadLine calls so far

 private:
  void FillBuffer();
  void SkipLine();
  // Index of the first line feed at or after `from` in the block; -1 when
  // there is none.
  std::int32_t FindLineFeed(std::uint16_t from) const;

  TFilePtr file_;
  std::uint16_t Pos = 0;
  std::uint16_t Len = 0;
  char Buffer[kBlockSize + 4] = {};
};

// One member of an archive. It reads straight from the archive through a
// handle of its own, so it outlives the container that opened it.
class TSubFile : public TFile {
 public:
  TSubFile(const std::string& archivePath, const std::string& memberName, std::int32_t offset, std::int32_t size);

  std::string GetFullName() override;
  std::string GetName() override;
  // Reads on from the member's position; a read that runs past the member's
  // end returns the bytes that follow it in the archive.
  std::int32_t Read(void* buffer, std::int32_t count) override;
  // Always raises: archive members cannot be written.
  std::int32_t Write(const void* buffer, std::int32_t count) override;
  std::int32_t GetSize() override;
  std::int32_t GetPos() override;
  void Seek(std::int32_t position) override;
  void Close() override;

  const std::int32_t Offset;
  const std::int32_t Size;
  const std::string FullName;

 private:
  TFilePtr Base;
};

// One member as the directory describes it.
class TFileInfo {
 public:
  TFileInfo(std::int32_t offset, std::int32_t size) : Offset(offset), Size(size) {}
  virtual ~TFileInfo() = default;
  // The size in decimal for column 1; empty for any other column.
  virtual std::string GetColumnText(std::int32_t index) const;

  std::int32_t Offset;
  std::int32_t Size;
};

// The time and size of a file when it was recorded. An archive that can no
// longer be found counts as changed: a container then reads its directory
// again, and the archive's own error says what is wrong.
class TFileChangeControl {
 public:
  void SetFile(const std::string& path);
  bool Changed() const;

  std::string Path;
  std::uint32_t Time = 0;
  std::uint32_t Size = 0;
};

// A list of names in their order, with a first-match lookup without regard
// to case through an index built as names are added. Names may repeat.
template <typename Object>
class TNamedList {
 public:
  struct Entry {
    std::string Name;
    Object Value;
  };

  void Add(std::string name, Object value) {
    index_.try_emplace(CaseInsensitiveKey(name), entries_.size());
    entries_.push_back({std::move(name), std::move(value)});
  }
  void Clear() {
    entries_.clear();
    index_.clear();
  }
  // Index of the first entry whose name equals `name` without regard to case, or -1.
  std::int32_t IndexOf(const std::string& name) const {
    const auto it = index_.find(CaseInsensitiveKey(name));
    return it == index_.end() ? -1 : static_cast<std::int32_t>(it->second);
  }
  std::int32_t Count() const { return static_cast<std::int32_t>(entries_.size()); }
  const Entry& operator[](std::int32_t i) const { return entries_[static_cast<std::size_t>(i)]; }
  typename std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  typename std::vector<Entry>::const_iterator end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t> index_;
};

struct TNoObject {};

// The directory of one archive.
class TContainerFile {
 public:
  TContainerFile(const TContainerFile&) = delete;
  TContainerFile& operator=(const TContainerFile&) = delete;
  virtual ~TContainerFile() = default;

  virtual std::string GetFullName() const;
  // Opens the member with this whole stored name (any case). Re-reads the
  // directory first when the archive changed on disk. Only mode 0 (read) works.
  virtual TFilePtr OpenFile(const std::string& name, std::int32_t mode);
  virtual TFileInfo* GetFileInfo(const std::string& name) const;
  virtual void Refresh() = 0;
  virtual std::string GetName() const;

  // The archive browsing interface: a current folder (CurrentDir), the
  // members and subfolders in it, a member opened from its listing, and the
  // columns a file list shows them in. The saver and the inspector open
  // members by their whole name and never browse; these are kept, tested,
  // for a browser of the archive (a file dialog, a mod tool).
  virtual TFilePtr OpenFileByFI(const TFileInfo* info);
  virtual bool ChangeDir(const std::string& folder);
  virtual const std::vector<std::pair<std::string, TFileInfo*>>& ListFiles();
  virtual const std::vector<std::string>& ListDirs();
  virtual std::string GetColumnName(std::int32_t index) const;
  virtual std::int32_t GetColumnWidth(std::int32_t index) const;
  virtual std::int32_t GetColumnCount() const;

  bool Kept = false;
  TNamedList<std::unique_ptr<TFileInfo>> Files;
  TNamedList<TNoObject> Folders;  // folders that directly hold a member, each once
  std::vector<std::pair<std::string, TFileInfo*>> FileListing;
  std::vector<std::string> FolderListing;
  TFileChangeControl ChangeControl;
  std::string CurrentDir;

 protected:
  // Stores the path and records the archive's time and size; the derived
  // class reads the directory.
  explicit TContainerFile(std::string archivePath);
  // Appends a member and records its folder.
  void AddMember(std::string name, std::int32_t offset, std::int32_t size);

  std::string archivePath_;
};
