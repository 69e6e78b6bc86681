#!/usr/bin/env bash
# Runs the saver again and again the way it once ended on SIGSEGV and was
# never caught again: full screen with smooth motion for 3600 frames on the
# large data set (bench/GameDataSet's, a character 20 times the game's),
# built with AddressSanitizer and UndefinedBehaviorSanitizer, core dumps on,
# on an Xvfb of its own. --level flies through the demo's levels instead,
# touring them every 5 seconds with the character standing in each.
# --valgrind runs the plain build under valgrind's memcheck once. Every
# run's status and what the sanitizer or valgrind said are kept in
# build/crash-runs/; the script ends with the counts, and fails when a run
# did. Long: a run takes a minute or more; not part of the test command.
#
# usage: crash_runs.sh [--runs N] [--level] [--valgrind]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

runs=30 scene=character valgrind=0
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --level) scene=levels; shift ;;
    --valgrind) valgrind=1; runs=1; shift ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    *) echo "crash_runs.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done

cmake --preset linux >/dev/null
cmake --build --preset linux --target morvane morvane_game_data morvane_demo
if [ "$valgrind" = 1 ]; then
  saver=(valgrind --error-exitcode=99 --track-origins=no build/linux/src/morvane)
else
  cmake --preset linux-asan >/dev/null
  cmake --build --preset linux-asan --target morvane
  saver=(build/linux-asan/src/morvane)
fi

data=build/linux/bench-data/large
[ -f "$data/Resource/Res2.gob" ] || build/linux/bench/morvane_game_data "$data" --scale 20
out=build/crash-runs
mkdir -p "$out"
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
mkdir -p "$config/morvane"
if [ "$scene" = levels ]; then
  printf 'JK_DIR=%s\nSCENE=levels\nLEVEL_SECONDS=5\nLEVEL_CHARACTER=1\n' "$root/build/linux/demo" >"$config/morvane/settings.ini"
else
  printf 'JK_DIR=%s\n' "$root/$data" >"$config/morvane/settings.ini"
fi

# shellcheck source=lib/xvfb.sh
. scripts/lib/xvfb.sh
ulimit -c unlimited
export XDG_CONFIG_HOME=$config ASAN_OPTIONS=abort_on_error=1:disable_coredump=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
passed=0 failed=0
for run in $(seq 1 "$runs"); do
  log="$out/$scene-$run.log"
  status=0
  morvane_xvfb_run 1280x720 "${saver[@]}" --root --smooth --frames 3600 >"$log" 2>&1 || status=$?
  if [ "$status" = 0 ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "run $run ($scene): status $status; $log" >&2
    tail -20 "$log" >&2
  fi
done
echo "crash runs ($scene$([ "$valgrind" = 1 ] && echo ', valgrind')): $runs runs of 3600 smooth frames, $passed ended cleanly, $failed did not"
[ "$failed" = 0 ]
