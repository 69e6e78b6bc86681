#!/usr/bin/env bash
# Builds the three targets (plus a sanitizer build of the Linux one) and the
# Windows installer, and runs every test: natively, and the Windows programs
# and the installer under Wine on a virtual X display; after the Linux
# tests, the Debian package is made and checked with lintian
# (scripts/package.sh). Installs what is missing first; a second run only
# rebuilds what changed. Then every reader's fuzz target runs briefly
# (scripts/fuzz.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/setup.sh
# Nothing here uses the display this was started from (the desktop of whoever
# runs it): the Wine programs get the Wine display started below, handed down
# in MORVANE_WINE_DISPLAY, and every native test that opens a display starts
# an Xvfb of its own.
unset DISPLAY
source scripts/lib/runtime.sh

# The Wine display and a wineserver for the Windows tests (the builds
# themselves run nothing under Wine: the demo is packed by a native program).
start_wine_display
start_wine

presets=(linux linux-asan win64 win32)
for preset in "${presets[@]}"; do
  echo "== build $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done

failed=()
# The installer holds both Windows savers, so it is built once both presets
# are; the win64 tests install it under Wine (installer_e2e). A failed build
# leaves none, and that test says so.
echo "== installer"
bash scripts/installer.sh || failed+=("installer")

for preset in "${presets[@]}"; do
  echo "== test $preset"
  if [ "$preset" = win32 ] && ! can_run_32bit_windows; then
    echo "test: cannot run 32-bit programs on this machine; win32 built, its tests not run" >&2
    failed+=("$preset (cannot run 32-bit programs here)")
    continue
  fi
  ctest --preset "$preset" || failed+=("$preset")
  # The Linux program's Debian package, made from the build just tested and
  # checked with lintian.
  if [ "$preset" = linux ]; then
    echo "== package"
    bash scripts/package.sh || failed+=("package")
  fi
done

# Every reader's fuzz target: its kept inputs, then half a minute from its seeds.
echo "== fuzz"
bash scripts/fuzz.sh --seconds "${MORVANE_FUZZ_SECONDS:-30}" || failed+=("fuzz")

if [ "${#failed[@]}" -gt 0 ]; then
  echo "test: FAILED: ${failed[*]}" >&2
  exit 1
fi
echo "test: all presets, the installer, the package and the fuzz targets passed (${presets[*]})"
