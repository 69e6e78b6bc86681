#!/usr/bin/env bash
# Runs the libFuzzer targets (one per reader) with AddressSanitizer and
# UndefinedBehaviorSanitizer: first every kept regression input once, then
# each target for the given time from its seeds and its corpus, as many
# targets at a time as the machine has cores. A crash, a
# leak, a hang (5 s an input) or an allocation over the limits fails the
# run; what was found is left in build/fuzz/findings/.
#
# usage: fuzz.sh [--seconds N] [TARGET...]
#   TARGET: one of fuzz/targets.txt (all of them by default); N: 30 by default.
# To fuzz one reader for as long as you like: fuzz.sh --seconds 3600 key
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

seconds=30
targets=()
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    -h|--help) sed -n '2,11p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || mapfile -t targets < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' fuzz/targets.txt)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

build=build/fuzz
mkdir -p "$build/findings"
# The inputs are tens of kilobytes at most (the kept ones too): a single allocation
# of more than 32 MB was made for a size an input claims, not for its bytes.
limits=(-rss_limit_mb=2048 -malloc_limit_mb=32 -timeout=5)

# fuzz_one TARGET: its kept inputs, then $seconds s of fuzzing; what it says
# goes to standard output, the reason it failed (if it did) to $build/findings/TARGET.failed.
fuzz_one() {
  local target=$1 program="$build/fuzz/fuzz_$1" regressions="fuzz/regressions/$1" corpus="$build/corpus/$1"
  # Every input a target ever failed on, kept in the source tree, once each.
  if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
    echo "== fuzz $target: replaying $(ls "$regressions" | wc -l) kept inputs"
    "$program" "${limits[@]}" "$regressions"/* 2>"$build/findings/$target-replay.log" || {
      tail -30 "$build/findings/$target-replay.log"
      echo "$target (a kept input fails again)" >"$build/findings/$target.failed"
      return 0
    }
  fi
  mkdir -p "$corpus"
  echo "== fuzz $target: $seconds s"
  if ! "$program" "${limits[@]}" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$build/findings/$target-" "$corpus" "$build/fuzz/seeds/$target" \
      2>"$build/findings/$target.log"; then
    tail -40 "$build/findings/$target.log"
    echo "$target" >"$build/findings/$target.failed"
    return 0
  fi
  grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$build/findings/$target.log" | tail -2
}

for target in "${targets[@]}"; do
  [ -x "$build/fuzz/fuzz_$target" ] || { echo "fuzz: no target $target" >&2; exit 2; }
  rm -f "$build/findings/$target.failed"
done
# Each target is one process on one core: as many run at once as the
# machine has cores, each still for its full time. Their reports are shown
# in the list's order once all have ended.
jobs=$(nproc)
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || :; done
  fuzz_one "$target" >"$build/findings/$target.out" 2>&1 &
done
wait
failed=()
for target in "${targets[@]}"; do
  if [ -f "$build/findings/$target.failed" ]; then
    cat "$build/findings/$target.out" >&2
    failed+=("$(cat "$build/findings/$target.failed")")
  else
    cat "$build/findings/$target.out"
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: FAILED: ${failed[*]} (inputs in $build/findings/; keep each in fuzz/regressions/TARGET/ once fixed)" >&2
  exit 1
fi
echo "fuzz: all targets passed (${targets[*]}, $seconds s each)"
