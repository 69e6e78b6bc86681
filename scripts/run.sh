#!/usr/bin/env bash
# The saver's main job, as far as it is built: installs what is missing,
# builds the Linux program and both Windows screen savers, lists them, and
# starts the Linux program, which reports its mode and the game files it
# would show.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/setup.sh
# The Windows builds run the demo folder's packer under Wine, which wants a
# display; the saver itself is started on the display we were given.
given_display=${DISPLAY-}
source scripts/lib/runtime.sh
start_xvfb
start_wine
for preset in linux win32 win64; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target morvane morvane_demo
done

echo
echo "Built:"
for f in build/linux/src/morvane build/win32/src/morvane.scr build/win64/src/morvane.scr; do
  printf '  %-32s %s\n' "$f" "$(file -b "$f" | cut -d, -f1-2)"
done
echo
if [ -n "$given_display" ]; then export DISPLAY=$given_display; else unset DISPLAY; fi
build/linux/src/morvane "$@"
