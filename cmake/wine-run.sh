#!/bin/sh
# Runs a Windows program under Wine in the project's own prefix. CTest calls
# this for every Windows test program (CMAKE_CROSSCOMPILING_EMULATOR).
# scripts/test.sh creates the prefix and keeps a wineserver running, so that
# each start costs as little as it can.
here=$(cd "$(dirname "$0")" && pwd)
: "${WINEPREFIX:=$here/../build/wineprefix}"
: "${WINEDEBUG:=-all}"
WINEDLLOVERRIDES="mscoree,mshtml=${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
exec wine "$@"
