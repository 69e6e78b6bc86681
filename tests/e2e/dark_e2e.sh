#!/usr/bin/env bash
# The Linux saver with its screen dark draws nothing and goes on. --frames N
# counts the frames it shows, so a saver whose screen went dark after its
# first frames is still running long after N frames' time, and ends within
# it once it is seen again: its window unmapped and mapped again; the window
# it was given fully covered by another and uncovered; and, where the X
# server has DPMS (Xvfb has not), the display powered down and up again.
#
# usage: dark_e2e.sh MORVANE DEMO_DIR MAKE_TEST_WINDOW
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_args program@ demo@ make_window@ -- "$@"
fail_details() {
  local f
  [ -n "${work:-}" ] || return 0
  for f in "$work"/err*; do [ -s "$f" ] && { echo "--- $f"; cat "$f"; }; done
  return 0
}

need_demo
make_work
use_own_display 640x480
unset XSCREENSAVER_WINDOW
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/morvane"
printf 'JK_DIR=%s\n' "$demo" >"$XDG_CONFIG_HOME/morvane/settings.ini"

# Five seconds of frames at the 100 ms ticks, where they are seen.
frames=50
run=0
start() {
  run=$((run + 1))
  err="$work/err$run"
  spawn "$program" --frames "$frames" "$@" >"$work/out$run" 2>"$err"
}
# dark_then_seen WHAT COMMAND...: the saver, dark since a moment ago, is
# still running twice its frames' time on (it drew none of them); COMMAND
# lets it be seen again, and it ends within its frames' time (with room
# for a loaded machine).
dark_then_seen() {
  local what=$1 status=0
  shift
  sleep 10
  running || fail "$what: it ended while dark, having shown its $frames frames"
  "$@"
  ended_within 30 "$what, seen again" || status=$?
  [ "$status" = 0 ] || fail "$what: exit status $status"
  [ ! -s "$err" ] || fail "$what: it said something on standard error"
}

# --- its window unmapped ---------------------------------------------------------
start --window
wait_window "Morvane Screen Saver" 30
wait_drawn 30 500 "$window"
xdotool windowunmap "$window"
dark_then_seen "unmapped" xdotool windowmap "$window"

# --- the window it was given, fully covered --------------------------------------------
spawn "$make_window" 320 240 100 100 >"$work/window"
poll 5 test -s "$work/window" || true
read -r given _ <"$work/window" || fail "make_test_window printed no window id"
start --window-id "$given"
wait_drawn 30 500 "$given"
saver=$pid
spawn "$make_window" 640 480 0 0 >"$work/cover"
cover=$pid
pid=$saver
poll 5 test -s "$work/cover" || fail "make_test_window printed no id for the cover"
dark_then_seen "covered" kill "$cover"

# --- the display powered down ---------------------------------------------------------
if xset q | grep -q "^  DPMS is"; then
  start
  wait_drawn 30 500
  xset dpms force off
  # The saver asks the server about once a second.
  sleep 2
  dark_then_seen "DPMS off" xset dpms force on
else
  echo "note: this X server has no DPMS extension: the display powered down is not tried here"
fi
echo "dark_e2e: passed"
