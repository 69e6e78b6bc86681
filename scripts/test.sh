#!/usr/bin/env bash
# Builds the three targets (plus a sanitizer build of the Linux one) and the
# Windows installer, and runs every test: natively, and the Windows programs
# and the installer under Wine on a virtual X display; after the Linux
# tests, the Debian package is made and checked with lintian
# (scripts/package.sh). Installs what is missing first; a second run only
# rebuilds what changed. Then every reader's fuzz target runs briefly
# (scripts/fuzz.sh). Ends with the time each stage took and what the
# compiler cache (ccache, outside the clone) held of this run's compiles.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# timed NAME COMMAND...: runs COMMAND and notes how long it took as the stage
# NAME; returns COMMAND's status.
stage_names=() stage_times=()
timed() {
  local name=$1 start=${EPOCHREALTIME/[.,]/} status=0
  shift
  "$@" || status=$?
  stage_names+=("$name")
  stage_times+=($(((${EPOCHREALTIME/[.,]/} - start) / 1000000)))
  return "$status"
}
run_start=${EPOCHREALTIME/[.,]/}
# The table of the stages, and the cache's hits and misses over the run.
report_times() {
  local i
  echo "== times"
  stage_names+=(total)
  stage_times+=($(((${EPOCHREALTIME/[.,]/} - run_start) / 1000000)))
  for i in "${!stage_names[@]}"; do
    printf '  %-18s %3d:%02d\n' "${stage_names[i]}" $((stage_times[i] / 60)) $((stage_times[i] % 60))
  done
  local hits misses
  read -r hits misses <<<"$(morvane_ccache_counts)"
  hits=$((hits - ccache_hits)) misses=$((misses - ccache_misses))
  echo "ccache: $hits hits, $misses misses ($(morvane_ccache_dir))"
}

timed setup bash scripts/setup.sh
# shellcheck source=lib/ccache.sh
source scripts/lib/ccache.sh
read -r ccache_hits ccache_misses <<<"$(morvane_ccache_counts)"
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
build_preset() { cmake --preset "$1" >/dev/null && cmake --build --preset "$1"; }
for preset in "${presets[@]}"; do
  echo "== build $preset"
  timed "build $preset" build_preset "$preset"
done

failed=()
# The fuzz targets (clang, sanitizers) are built with the rest, so that the
# fuzz stage below only runs them; a failed build fails that stage alone.
echo "== build fuzz"
timed "build fuzz" build_preset fuzz || failed+=("fuzz build")

# The installer holds both Windows savers, so it is built once both presets
# are; the win64 tests install it under Wine (installer_e2e). A failed build
# leaves none, and that test says so.
echo "== installer"
timed installer bash scripts/installer.sh || failed+=("installer")

for preset in "${presets[@]}"; do
  echo "== test $preset"
  if [ "$preset" = win32 ] && ! can_run_32bit_windows; then
    echo "test: cannot run 32-bit programs on this machine; win32 built, its tests not run" >&2
    failed+=("$preset (cannot run 32-bit programs here)")
    continue
  fi
  timed "test $preset" ctest --preset "$preset" || failed+=("$preset")
  # The Linux program's Debian package, made from the build just tested and
  # checked with lintian.
  if [ "$preset" = linux ]; then
    echo "== package"
    timed package bash scripts/package.sh || failed+=("package")
  fi
done

# Every reader's fuzz target: its kept inputs, then half a minute from its seeds.
echo "== fuzz"
timed fuzz bash scripts/fuzz.sh --seconds "${MORVANE_FUZZ_SECONDS:-30}" || failed+=("fuzz")

report_times

if [ "${#failed[@]}" -gt 0 ]; then
  echo "test: FAILED: ${failed[*]}" >&2
  exit 1
fi
echo "test: all presets, the installer, the package and the fuzz targets passed (${presets[*]})"
