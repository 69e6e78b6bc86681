// The directory list's tree: pure path work, the same on every platform.
#include "platform/DirectoryTree.h"

#include "core/Ascii.h"

namespace {

bool IsUncPath(const std::string& path) { return path.size() > 2 && path[0] == '\\' && path[1] == '\\'; }

}  // namespace

std::string PathRoot(const std::string& path) {
  if (path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':') return path.substr(0, 2) + "\\";
  if (IsUncPath(path)) {
    // "\\server\share\": the root holds the server and the share.
    const std::size_t server = path.find('\\', 2);
    if (server == std::string::npos || server == 2) return std::string();
    const std::size_t share = path.find('\\', server + 1);
    if (share == server + 1) return std::string();
    return (share == std::string::npos ? path : path.substr(0, share)) + "\\";
  }
  return std::string();
}

std::string WithoutTrailingBackslash(const std::string& path) {
  std::string result = path;
  const std::size_t keep = DriveLetter(path) != 0 ? 3 : 1;  // "D:\" stays; so does a lone "\"
  while (result.size() > keep && result.back() == '\\') result.pop_back();
  return result;
}

std::vector<TDirectoryTreeItem> DirectoryAncestors(const std::string& path) {
  std::vector<TDirectoryTreeItem> items;
  const std::string root = PathRoot(path);
  if (root.empty()) return items;
  items.push_back({root, WithoutTrailingBackslash(root), 0, true});
  std::size_t start = root.size();
  while (start < path.size()) {
    std::size_t end = path.find('\\', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) {
      const std::string name = path.substr(start, end - start);
      items.push_back({name, SubfolderPath(items.back().Path, name), static_cast<std::int32_t>(items.size()), true});
    }
    start = end + 1;
  }
  return items;
}

std::string SubfolderPath(const std::string& directory, const std::string& name) {
  if (!directory.empty() && directory.back() == '\\') return directory + name;
  return directory + "\\" + name;
}

char DriveLetter(const std::string& path) {
  if (path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':') {
    return UpperCaseASCII(path[0]);
  }
  return 0;
}
