#!/bin/sh
# Runs a Windows program under Wine in the project's own prefix. CTest calls
# this for every Windows test program (CMAKE_CROSSCOMPILING_EMULATOR), with
# the program's width first: "64" starts Wine's 64-bit loader directly, so no
# 32-bit loader is started only to hand the program over.
# scripts/test.sh creates the prefix and keeps a wineserver running, so that
# each start costs as little as it can.
#
# The program's X display is the test run's Wine display, MORVANE_WINE_DISPLAY
# (an Xvfb that scripts/test.sh starts and hands down), never the DISPLAY
# this was started with: no test shows anything on the desktop of whoever
# runs it. All Wine programs of a run share that one display, because Wine
# keeps the screen's size, the window in front and where keys go in its
# server for all displays at once. Without MORVANE_WINE_DISPLAY (a program
# run by hand, a build outside the scripts) the program gets an Xvfb of its
# own for its run.
here=$(cd "$(dirname "$0")" && pwd)
width=$1
shift
: "${WINEPREFIX:=$here/../build/wineprefix}"
: "${WINEDEBUG:=-all}"
WINEDLLOVERRIDES="mscoree,mshtml=${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
# Wine takes a program's command line and the names of files in the
# locale's encoding. The tests' names are UTF-8 (a game folder named Игры,
# say), which the C locale of a bare machine would garble on the way in;
# C.UTF-8 comes with every glibc, so nothing needs generating.
LC_ALL=C.UTF-8
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES LC_ALL

loader=wine
if [ "$width" = 64 ]; then
  for candidate in wine64 /usr/lib/wine/wine64 /usr/lib64/wine/wine64; do
    if command -v "$candidate" >/dev/null 2>&1; then loader=$candidate; break; fi
  done
fi

if [ -n "${MORVANE_WINE_DISPLAY:-}" ]; then
  DISPLAY=$MORVANE_WINE_DISPLAY
  export DISPLAY
  exec "$loader" "$@"
fi

. "$here/../scripts/lib/xvfb.sh"
morvane_xvfb_run 1024x768 "$loader" "$@"
