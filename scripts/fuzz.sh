#!/usr/bin/env bash
# Runs the libFuzzer targets (one per reader) with AddressSanitizer and
# UndefinedBehaviorSanitizer: first every kept regression input once, then
# each target for the given time from its seeds and its corpus. A crash, a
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
    -h|--help) sed -n '2,10p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || mapfile -t targets < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' fuzz/targets.txt)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

build=build/fuzz
mkdir -p "$build/findings"
failed=()
for target in "${targets[@]}"; do
  program="$build/fuzz/fuzz_$target"
  [ -x "$program" ] || { echo "fuzz: no target $target" >&2; exit 2; }
  # The inputs are tens of kilobytes at most (the kept ones too): a single allocation
  # of more than 32 MB was made for a size an input claims, not for its bytes.
  limits=(-rss_limit_mb=2048 -malloc_limit_mb=32 -timeout=5)
  # Every input a target ever failed on, kept in the source tree, once each.
  regressions="fuzz/regressions/$target"
  if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
    echo "== fuzz $target: replaying $(ls "$regressions" | wc -l) kept inputs"
    "$program" "${limits[@]}" "$regressions"/* 2>"$build/findings/$target-replay.log" ||
      { tail -30 "$build/findings/$target-replay.log" >&2; failed+=("$target (a kept input fails again)"); continue; }
  fi
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  echo "== fuzz $target: $seconds s"
  if ! "$program" "${limits[@]}" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$build/findings/$target-" "$corpus" "$build/fuzz/seeds/$target" \
      2>"$build/findings/$target.log"; then
    tail -40 "$build/findings/$target.log" >&2
    failed+=("$target")
    continue
  fi
  grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$build/findings/$target.log" | tail -2
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: FAILED: ${failed[*]} (inputs in $build/findings/; keep each in fuzz/regressions/TARGET/ once fixed)" >&2
  exit 1
fi
echo "fuzz: all targets passed (${targets[*]}, $seconds s each)"
