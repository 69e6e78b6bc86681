#!/usr/bin/env bash
# Builds the three targets (plus a sanitizer build of the Linux one) and runs
# every test: natively, and the Windows programs under Wine on a virtual X
# display. Installs what is missing first; a second run only rebuilds what
# changed. Then every reader's fuzz target runs briefly (scripts/fuzz.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/setup.sh
source scripts/lib/runtime.sh

# Up before the builds: the Windows builds run a program of their own under
# Wine (the demo folder's packer).
start_xvfb
start_wine

presets=(linux linux-asan win64 win32)
for preset in "${presets[@]}"; do
  echo "== build $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done

failed=()
for preset in "${presets[@]}"; do
  echo "== test $preset"
  if [ "$preset" = win32 ] && ! can_run_32bit_windows; then
    echo "test: cannot run 32-bit programs on this machine; win32 built, its tests not run" >&2
    failed+=("$preset (cannot run 32-bit programs here)")
    continue
  fi
  ctest --preset "$preset" || failed+=("$preset")
done

# Every reader's fuzz target: its kept inputs, then half a minute from its seeds.
echo "== fuzz"
bash scripts/fuzz.sh --seconds "${MORVANE_FUZZ_SECONDS:-30}" || failed+=("fuzz")

if [ "${#failed[@]}" -gt 0 ]; then
  echo "test: FAILED: ${failed[*]}" >&2
  exit 1
fi
echo "test: all presets and fuzz targets passed (${presets[*]})"
