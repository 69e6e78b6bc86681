#!/usr/bin/env bash
# Builds the Windows installer, build/installer/morvane-setup.exe, with NSIS
# (packaging/windows/morvane.nsi) from both Windows screen savers: the win64
# and win32 presets' build/win64/src/morvane.scr and build/win32/src/morvane.scr,
# built first (scripts/test.sh builds them and then runs this).
#
#   bash scripts/installer.sh [--win64 SCR] [--win32 SCR] [--out EXE]
#
# Any warning of makensis fails the build, as an error does. The output is
# written under another name and moved into place once complete, and an old
# one is removed first: a failed build leaves no installer behind to be
# taken for this one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

scr64=$root/build/win64/src/morvane.scr
scr32=$root/build/win32/src/morvane.scr
out=$root/build/installer/morvane-setup.exe
usage() { echo "usage: bash scripts/installer.sh [--win64 SCR] [--win32 SCR] [--out EXE]" >&2; exit 2; }
while [ $# -gt 0 ]; do
  [ $# -ge 2 ] || usage
  case $1 in
    --win64) scr64=$2 ;;
    --win32) scr32=$2 ;;
    --out) out=$2 ;;
    *) usage ;;
  esac
  shift 2
done

absolute() { printf '%s/%s' "$(cd "$(dirname "$1")" && pwd)" "$(basename "$1")"; }

command -v makensis >/dev/null || { echo "installer: makensis not found (bash scripts/setup.sh installs nsis)" >&2; exit 1; }
for scr in "$scr64" "$scr32"; do
  [ -f "$scr" ] || { echo "installer: $scr is missing: build the win64 and win32 presets first" >&2; exit 1; }
done

# The version the programs carry in their resources, so that the two agree.
version=$(sed -n 's/^#define MORVANE_VERSION_TEXT "\(.*\)"$/\1/p' "$root/src/saver/morvane.rc")
[[ "$version" =~ ^[0-9]+\.[0-9]+$ ]] || { echo "installer: no x.y version in src/saver/morvane.rc" >&2; exit 1; }

mkdir -p "$(dirname "$out")"
out=$(absolute "$out")
rm -f "$out"
partial="$out.partial"
# makensis reads the script's own relative paths (the icon) from the script's folder.
makensis -V2 -WX -DSCR64="$(absolute "$scr64")" -DSCR32="$(absolute "$scr32")" -DVERSION="$version" \
  -DOUTFILE="$partial" "$root/packaging/windows/morvane.nsi"
mv "$partial" "$out"
echo "installer: $out ($(stat -c %s "$out") bytes, version $version)"
