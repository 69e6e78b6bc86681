#!/bin/sh
# Runs a program on an X display of its own: an Xvfb started for the run
# (with -displayfd, so on a display number no one else has) and stopped when
# the program ends, whose exit status this returns. CTest runs the native
# test programs that open a display through it (the OpenGL pixel tests, the
# soak through the real renderer): they never draw on the desktop of whoever
# runs the tests, and two of them never share a display, so they can run at
# the same time.
#
# usage: run-with-xvfb.sh [--size WIDTHxHEIGHT] PROGRAM [ARGUMENT...]
#   the screen is 1024x768 unless --size says otherwise
here=$(cd "$(dirname "$0")" && pwd)
size=1024x768
if [ "${1-}" = --size ]; then
  size=$2
  shift 2
fi
if [ $# -eq 0 ]; then
  echo "usage: run-with-xvfb.sh [--size WIDTHxHEIGHT] PROGRAM [ARGUMENT...]" >&2
  exit 2
fi

. "$here/../scripts/lib/xvfb.sh"
morvane_xvfb_run "$size" "$@"
