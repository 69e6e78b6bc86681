#pragma once
// Steam's list of its game libraries, steamapps\libraryfolders.vdf in
// Steam's folder, written in Valve's KeyValues text: quoted strings, blocks
// in braces, "//" comments to the end of the line, and "\\" and "\"" for a
// backslash and a quote inside a string. Since 2021 every library, Steam's
// own folder first, is a block holding its path:
//
//   "libraryfolders"
//   {
//     "0"
//     {
//       "path"     "C:\\Program Files (x86)\\Steam"
//       "label"    ""
//       "apps"     { "32380"  "612345678" }
//     }
//     "1" { "path" "D:\\SteamLibrary" ... }
//   }
//
// Before that, only the libraries beside Steam's own folder were listed, as
// plain values among a few others:
//
//   "LibraryFolders"
//   {
//     "TimeNextStatsReport"  "1600000000"
//     "1"                    "D:\\SteamLibrary"
//   }
//
// The file comes from outside (another program writes it, a user may edit
// it): a damaged one gives the libraries it listed completely before the
// damage, and nothing past it. Damage is anything that is not the layout
// above: a string without its closing quote, a NUL byte, a character outside
// a string other than braces, blanks and comments, a block that does not
// close before the end, a first key other than "libraryfolders" (of any
// case), or blocks nested more than kMaxLibraryNesting deep.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Steam's files nest three deep (the list, a library, its apps).
inline constexpr int kMaxLibraryNesting = 16;
// One library a drive is the usual; more are not looked at.
inline constexpr std::size_t kMaxSteamLibraries = 64;
// A real list is a few kilobytes, even with thousands of apps.
inline constexpr std::size_t kMaxLibraryFileBytes = 1024 * 1024;

// The library paths the text lists, in its order, as written (escapes
// undone): the "path" of each block with a number for its key (the first
// one, when a block has several), and each string value with a number for
// its key directly in the list. Empty paths are passed over; after
// kMaxSteamLibraries paths the reading ends.
std::vector<std::string> ReadSteamLibraryFolders(std::string_view text);

// The same for the file at `path`, of which at most kMaxLibraryFileBytes
// are read (a longer file is read as cut there). A file that is missing or
// cannot be read lists nothing.
std::vector<std::string> ReadSteamLibraryFoldersFile(const std::string& path);
