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
# runs it): each Windows preset's programs get a Wine display of their own,
# handed down in MORVANE_WINE_DISPLAY, and every native test that opens a
# display starts an Xvfb of its own.
unset DISPLAY
source scripts/lib/runtime.sh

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

# with_wine PRESET COMMAND...: runs COMMAND with the Windows preset's own
# Wine: a prefix (build/wineprefix-PRESET), a wineserver and a display, all
# stopped again after it. Wine keeps the screen's size, the window in front
# and where keys go in its server, and the tests keep their settings in the
# prefix's registry, so two presets' tests run side by side only in two.
with_wine() (
  export WINEPREFIX="$root/build/wineprefix-$1"
  shift
  unset MORVANE_WINE_DISPLAY
  _morvane_cleanup=()
  trap _morvane_run_cleanup EXIT
  start_wine_display
  start_wine
  "$@"
)

# The tests run in three lanes side by side: the Linux presets' (each test
# that needs a display starts an Xvfb of its own), then the package and the
# fuzz targets; win64's; and win32's, each with its own Wine. A lane's output
# is shown once it has ended. The tests that measure time (label timing) run
# last, one preset after another, with nothing beside them.
lanes=$(mktemp -d)
_morvane_cleanup+=("rm -rf '$lanes'")
# lane NAME STAGE...: runs the stages in order, noting each one's time in
# NAME.times ("seconds stage" lines) and what failed in NAME.failed. A stage
# is "test PRESET", "package" or "fuzz".
lane() {
  local name=$1 stage start status
  shift
  : >"$lanes/$name.times"
  : >"$lanes/$name.failed"
  for stage in "$@"; do
    echo "== $stage"
    start=${EPOCHREALTIME/[.,]/}
    status=0
    case $stage in
      "test win"*) with_wine "${stage#test }" ctest --preset "${stage#test }" -LE timing || status=$? ;;
      "test "*) ctest --preset "${stage#test }" -LE timing || status=$? ;;
      # The Linux program's Debian package, made from the build just tested
      # and checked with lintian.
      package) bash scripts/package.sh || status=$? ;;
      # Every reader's fuzz target: its kept inputs, then half a minute from
      # its seeds. At the lowest priority: each target runs for its time
      # whatever it is given, and the Windows lanes beside it wait on
      # programs that must answer within their tests' limits.
      fuzz) nice -n 19 bash scripts/fuzz.sh --seconds "${MORVANE_FUZZ_SECONDS:-30}" || status=$? ;;
    esac
    echo "$(((${EPOCHREALTIME/[.,]/} - start) / 1000000)) $stage" >>"$lanes/$name.times"
    [ "$status" -eq 0 ] || echo "${stage#test }" >>"$lanes/$name.failed"
  done
}
lane_names=(native win64)
lane native "test linux" package "test linux-asan" fuzz >"$lanes/native.log" 2>&1 &
lane win64 "test win64" >"$lanes/win64.log" 2>&1 &
if can_run_32bit_windows; then
  lane_names+=(win32)
  lane win32 "test win32" >"$lanes/win32.log" 2>&1 &
else
  echo "test: cannot run 32-bit programs on this machine; win32 built, its tests not run" >&2
  failed+=("win32 (cannot run 32-bit programs here)")
fi
wait
for name in "${lane_names[@]}"; do
  cat "$lanes/$name.log"
  while read -r seconds stage; do
    stage_names+=("$stage")
    stage_times+=("$seconds")
  done <"$lanes/$name.times"
  while read -r what; do failed+=("$what"); done <"$lanes/$name.failed"
done

timing_tests() {
  local preset status=0
  for preset in "${presets[@]}"; do
    echo "== timing $preset"
    case $preset in
      win32) can_run_32bit_windows || continue ;&
      win*) with_wine "$preset" ctest --preset "$preset" -L timing ;;
      *) ctest --preset "$preset" -L timing ;;
    esac || { failed+=("$preset (timing)"); status=1; }
  done
  return "$status"
}
timed "test timing" timing_tests || true

report_times

if [ "${#failed[@]}" -gt 0 ]; then
  echo "test: FAILED: ${failed[*]}" >&2
  exit 1
fi
echo "test: all presets, the installer, the package and the fuzz targets passed (${presets[*]})"
