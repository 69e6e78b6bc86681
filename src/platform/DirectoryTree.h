#pragma once
// The folder tree a directory list shows for its current directory: the
// path's root and each folder down to the current one, opened, then the
// current folder's subfolders. Paths are in the Windows form: "D:\Games\JK",
// "D:\" for a drive's root, "\\server\share\folder" for a network share.

#include <cstdint>
#include <string>
#include <vector>

struct TDirectoryTreeItem {
  std::string Caption;  // what the list shows: the root as "D:\", then a folder's own name
  std::string Path;     // the full path the item stands for
  std::int32_t Level = 0;  // how deep it is drawn: 0 for the root
  bool Open = false;       // drawn as an opened folder: the current folder and those above it
};

// The root of a full path: "D:\" for "D:\Games" (and for "D:" alone),
// "\\server\share\" for a path on a share; empty when the path has none.
std::string PathRoot(const std::string& path);

// The path as a directory list holds it: no trailing backslash, except for
// a drive's root ("D:\").
std::string WithoutTrailingBackslash(const std::string& path);

// The root and each folder down to and including the path's last one, all
// opened. Empty for a path without a root.
std::vector<TDirectoryTreeItem> DirectoryAncestors(const std::string& path);

// The path of the folder `name` inside `directory`.
std::string SubfolderPath(const std::string& directory, const std::string& name);

// The path's drive letter in upper case, or 0 when it does not start with one.
char DriveLetter(const std::string& path);
