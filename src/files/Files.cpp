#include "files/Files.h"

#include "core/TextScan.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

std::int32_t CheckedInt32(std::int64_t value, const std::string& what) {
  if (value < 0 || value > std::numeric_limits<std::int32_t>::max()) {
    throw Exception(what + " is beyond 2 GB, more than a game file can be");
  }
  return static_cast<std::int32_t>(value);
}

std::size_t LastSeparatorOrColon(const std::string& path) {
  for (std::size_t i = path.size(); i > 0; --i) {
    if (IsPathSeparator(path[i - 1]) || path[i - 1] == ':') return i - 1;
  }
  return std::string::npos;
}

}  // namespace

void TFileCloser::operator()(TFile* file) const noexcept {
  try {
    file->Close();
  } catch (const std::exception&) {
    // The file is destroyed either way; an owner letting go has no one to tell.
  }
}

std::string ExtractName(const std::string& path) {
  const std::size_t at = LastSeparatorOrColon(path);
  return at == std::string::npos ? path : path.substr(at + 1);
}

std::string ExtractDirectory(const std::string& path) {
  const std::size_t at = LastSeparatorOrColon(path);
  return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

// ---- TDiskFile

TDiskFile::TDiskFile(const std::string& path) : path_(path), file_(TPlatformFile::OpenForReading(path)) {}

std::string TDiskFile::GetFullName() { return path_; }

std::string TDiskFile::GetName() { return ExtractName(path_); }

std::int32_t TDiskFile::Read(void* buffer, std::int32_t count) { return file_->Read(buffer, count); }

std::int32_t TDiskFile::Write(const void* buffer, std::int32_t count) {
  // The file is open for reading only: the system refuses, in its own words.
  return file_->Write(buffer, count);
}

std::int32_t TDiskFile::GetSize() { return CheckedInt32(file_->Size(), "The size of " + path_); }

std::int32_t TDiskFile::GetPos() { return CheckedInt32(file_->Position(), "The position in " + path_); }

void TDiskFile::Seek(std::int32_t position) { file_->Seek(position); }

void TDiskFile::Close() {
  std::unique_ptr<TDiskFile> self(this);  // destroyed also when closing fails
  file_->Close();
}

// ---- TTextFile

TTextFile::TTextFile(TFilePtr file) : file_(std::move(file)) {
  file_->Seek(0);
  FillBuffer();
}

TTextFile::~TTextFile() = default;  // file_ closes the file

void TTextFile::FillBuffer() {
  // Ask for the rest of the file as the file itself reports it, so that a
  // reader over an archive member never reads beyond the member.
  std::int32_t n = file_->GetSize() - file_->GetPos();
  n = std::clamp<std::int32_t>(n, 0, kBlockSize);
  const std::int32_t got = file_->Read(Buffer, n);
  Len = static_cast<std::uint16_t>(std::clamp<std::int32_t>(got, 0, n));
  Pos = 0;
  Buffer[Len] = '\0';
}

std::int32_t TTextFile::FindLineFeed(std::uint16_t from) const {
  if (from >= Len) return -1;
  const void* at = std::memchr(Buffer + from, '\n', static_cast<std::size_t>(Len - from));
  return at ? static_cast<std::int32_t>(static_cast<const char*>(at) - Buffer) : -1;
}

namespace {
// The length of the text among n bytes: a stray zero byte ends the line's
// text, and the lines after it are still read.
std::size_t TextLength(const char* bytes, std::int32_t n) {
  const std::size_t count = static_cast<std::size_t>(std::max(n, 0));
  const void* zero = std::memchr(bytes, '\0', count);
  return zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - bytes) : count;
}
}  // namespace

void TTextFile::SkipLine() {
  std::int32_t at = FindLineFeed(Pos);
  while (at < 0) {
    FillBuffer();
    if (AtEnd()) return;
    at = FindLineFeed(0);
  }
  Pos = static_cast<std::uint16_t>(at + 1);
  if (Pos == Len) FillBuffer();
}

std::string TTextFile::ReadLine() {
  std::string line;
  ReadLine(line);
  return line;
}

void TTextFile::ReadLine(std::string& line) {
  ++LineNumber;
  line.clear();
  if (Pos == Len) FillBuffer();
  if (AtEnd()) return;

  const std::int32_t lineFeed = FindLineFeed(Pos);
  if (lineFeed >= 0) {
    // The whole line lies in this block.
    const std::int32_t n = std::min(lineFeed - Pos, kMaxLineLength);
    line.assign(Buffer + Pos, TextLength(Buffer + Pos, n));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    Pos = static_cast<std::uint16_t>(Pos + n);
    if (Pos == lineFeed) {
      // The common case, SkipLine's work done in place: step over the line feed.
      Pos = static_cast<std::uint16_t>(Pos + 1);
      if (Pos == Len) FillBuffer();
    } else {
      SkipLine();  // the line was cut at 4096: skip the rest of it
    }
    return;
  }

  // The line runs on into the next block, or is the text's last line.
  const std::int32_t taken = std::min<std::int32_t>(Len - Pos, kMaxLineLength);
  line.assign(Buffer + Pos, TextLength(Buffer + Pos, taken));
  FillBuffer();
  if (AtEnd()) return;  // a last line without a line feed keeps a trailing CR
  if (static_cast<std::int32_t>(line.size()) < taken) {
    SkipLine();  // a zero byte ended the line's text in the first block
    return;
  }

  const std::int32_t nextLineFeed = FindLineFeed(0);
  std::int32_t m = nextLineFeed >= 0 ? nextLineFeed : Len;
  m = std::min<std::int32_t>(m, kMaxLineLength - static_cast<std::int32_t>(line.size()));
  line.append(Buffer, TextLength(Buffer, m));
  Pos = static_cast<std::uint16_t>(Pos + m);
  if (!line.empty() && line.back() == '\n') line.pop_back();
  if (!line.empty() && line.back() == '\r') line.pop_back();  // a CR LF split by the block boundary
  SkipLine();
}

// ---- TSubFile

TSubFile::TSubFile(const std::string& archivePath, const std::string& memberName, std::int32_t offset,
                   std::int32_t size)
    : Offset(offset), Size(size), FullName(archivePath + ">" + memberName), Base(new TDiskFile(archivePath)) {
  // Through the member's own Seek: a directory entry whose offset lies before
  // the archive's start fails with this system's message, not with whatever
  // text the platform has for a negative file position.
  Seek(0);
}

std::string TSubFile::GetFullName() { return FullName; }

std::string TSubFile::GetName() {
  std::string path = FullName;
  const std::size_t gt = path.find('>');
  if (gt != std::string::npos) path[gt] = '\\';
  return ExtractName(path);
}

std::int32_t TSubFile::Read(void* buffer, std::int32_t count) { return Base->Read(buffer, count); }

std::int32_t TSubFile::Write(const void*, std::int32_t) {
  throw Exception("Cannot write file inside container: " + FullName);
}

std::int32_t TSubFile::GetSize() { return Size; }

std::int32_t TSubFile::GetPos() { return Base->GetPos() - Offset; }

void TSubFile::Seek(std::int32_t position) {
  const std::int64_t target = static_cast<std::int64_t>(position) + Offset;
  if (target < 0 || target > std::numeric_limits<std::int32_t>::max()) {
    throw Exception("Seek beyond the archive in " + FullName);
  }
  Base->Seek(static_cast<std::int32_t>(target));
}

void TSubFile::Close() {
  std::unique_ptr<TSubFile> self(this);
  Base.release()->Close();
}

// ---- TFileInfo, TFileChangeControl

std::string TFileInfo::GetColumnText(std::int32_t index) const { return index == 1 ? std::to_string(Size) : ""; }

void TFileChangeControl::SetFile(const std::string& path) {
  Path = path;
  TFileStamp stamp;
  if (FindFileStamp(path, stamp)) {
    Time = stamp.Time;
    Size = stamp.Size;
  } else {
    Time = 0;
    Size = 0;
  }
}

bool TFileChangeControl::Changed() const {
  TFileStamp stamp;
  if (!FindFileStamp(Path, stamp)) return true;
  return stamp.Time != Time || stamp.Size != Size;
}

// ---- TContainerFile

TContainerFile::TContainerFile(std::string archivePath) : archivePath_(std::move(archivePath)) {
  ChangeControl.SetFile(archivePath_);
}

std::string TContainerFile::GetFullName() const { return archivePath_; }

void TContainerFile::AddMember(std::string name, std::int32_t offset, std::int32_t size) {
  // Member names are the archive's own, in Windows form on every platform.
  const std::size_t at = name.find_last_of("\\:");
  if (at != std::string::npos && at > 0) {
    std::string folder = name.substr(0, at);
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    if (!folder.empty() && Folders.IndexOf(folder) < 0) Folders.Add(std::move(folder), {});
  }
  Files.Add(std::move(name), std::make_unique<TFileInfo>(offset, size));
}

TFilePtr TContainerFile::OpenFile(const std::string& name, std::int32_t mode) {
  if (ChangeControl.Changed()) Refresh();
  if (mode != 0) throw Exception("Cannot write file inside container: " + name);
  const std::int32_t i = Files.IndexOf(name);
  if (i < 0) throw Exception("File not found: " + name);
  const TFileInfo& info = *Files[i].Value;
  return TFilePtr(new TSubFile(archivePath_, name, info.Offset, info.Size));
}

TFilePtr TContainerFile::OpenFileByFI(const TFileInfo* info) {
  if (ChangeControl.Changed()) throw Exception("File has be changed! reload.");
  for (const auto& entry : Files) {
    if (entry.Value.get() == info) {
      return TFilePtr(new TSubFile(archivePath_, entry.Name, info->Offset, info->Size));
    }
  }
  throw Exception("OpenFileByFI: Cannot find file");
}

bool TContainerFile::ChangeDir(const std::string& folder) {
  if (!folder.empty() && Folders.IndexOf(folder) < 0) return false;
  CurrentDir = folder;
  return true;
}

namespace {

// The rest of `name` after `prefix` when it begins with it (ASCII letters
// compared without case) and holds no further backslash; false otherwise.
bool DirectlyUnder(const std::string& name, const std::string& prefix, std::string& rest) {
  if (name.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (UpperCaseASCII(name[i]) != UpperCaseASCII(prefix[i])) return false;
  }
  rest = name.substr(prefix.size());
  return rest.find('\\') == std::string::npos;
}

}  // namespace

const std::vector<std::pair<std::string, TFileInfo*>>& TContainerFile::ListFiles() {
  if (ChangeControl.Changed()) Refresh();
  FileListing.clear();
  const std::string prefix = CurrentDir.empty() ? "" : CurrentDir + "\\";
  std::string rest;
  for (const auto& entry : Files) {
    if (DirectlyUnder(entry.Name, prefix, rest)) FileListing.emplace_back(rest, entry.Value.get());
  }
  return FileListing;
}

const std::vector<std::string>& TContainerFile::ListDirs() {
  if (ChangeControl.Changed()) Refresh();
  FolderListing.clear();
  const std::string prefix = CurrentDir.empty() ? "" : CurrentDir + "\\";
  std::string rest;
  for (const auto& entry : Folders) {
    if (DirectlyUnder(entry.Name, prefix, rest)) FolderListing.push_back(rest);
  }
  return FolderListing;
}

TFileInfo* TContainerFile::GetFileInfo(const std::string& name) const {
  const std::int32_t i = Files.IndexOf(name);
  return i < 0 ? nullptr : Files[i].Value.get();
}

std::string TContainerFile::GetColumnName(std::int32_t index) const {
  if (index == 0) return "Name";
  if (index == 1) return "Size";
  return "";
}

std::int32_t TContainerFile::GetColumnWidth(std::int32_t index) const { return index == 0 ? 13 : 10; }

std::int32_t TContainerFile::GetColumnCount() const { return 2; }

std::string TContainerFile::GetName() const { return ExtractName(archivePath_); }
