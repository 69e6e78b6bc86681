#!/bin/sh
# Runs a Windows program under Wine in the project's own prefix. CTest calls
# this for every Windows test program (CMAKE_CROSSCOMPILING_EMULATOR), with
# the program's width first: "64" starts Wine's 64-bit loader directly, so no
# 32-bit loader is started only to hand the program over.
# scripts/test.sh creates the prefix and keeps a wineserver running, so that
# each start costs as little as it can.
here=$(cd "$(dirname "$0")" && pwd)
width=$1
shift
: "${WINEPREFIX:=$here/../build/wineprefix}"
: "${WINEDEBUG:=-all}"
WINEDLLOVERRIDES="mscoree,mshtml=${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES

if [ "$width" = 64 ]; then
  for loader in wine64 /usr/lib/wine/wine64 /usr/lib64/wine/wine64; do
    if command -v "$loader" >/dev/null 2>&1; then exec "$loader" "$@"; fi
  done
fi
exec wine "$@"
