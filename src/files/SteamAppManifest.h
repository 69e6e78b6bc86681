#pragma once
// An app's manifest in a Steam library, steamapps\appmanifest_<id>.acf,
// in Valve's KeyValues text (KeyValuesText) as Steam writes it:
//
//   "AppState"
//   {
//     "appid"        "32380"
//     "name"         "Star Wars Jedi Knight: Dark Forces II"
//     "installdir"   "Star Wars Jedi Knight"
//     "InstalledDepots"
//     {
//       "32381" { "manifest" "1234567890" "size" "612345678" }
//     }
//   }
//
// Steam installs the app in the library's steamapps\common\<installdir>.
// The file comes from outside: it is read as far as it is sound, and a
// damaged one gives what it said completely before the damage. Damage is
// the scanner's, a first key other than "AppState" (of any case), a block
// that does not close before the end, or blocks nested more than
// kMaxManifestNesting deep.

#include <cstddef>
#include <string>
#include <string_view>

// Steam's manifests nest three deep (the app, its depots, a depot).
inline constexpr int kMaxManifestNesting = 16;
// A real manifest is a kilobyte or two.
inline constexpr std::size_t kMaxAppManifestBytes = 64 * 1024;

// The manifest's file name for an app: "appmanifest_32380.acf".
std::string SteamAppManifestName(std::string_view appId);

// The value of the first "installdir" (any case) directly in the app's
// block, when it is a plain folder name: not empty, not "." or "..", and
// without separators, a drive's colon or control bytes, since it is joined
// to steamapps\common and must name a folder in it. "" otherwise, and for a
// manifest without one (or with one past the damage).
std::string ReadSteamAppInstallDir(std::string_view text);

// The same for the file at `path`, of which at most kMaxAppManifestBytes
// are read. A file that is missing or cannot be read gives "".
std::string ReadSteamAppInstallDirFile(const std::string& path);
