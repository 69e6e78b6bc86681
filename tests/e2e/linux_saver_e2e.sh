#!/usr/bin/env bash
# The Linux saver on a display of its own (Xvfb, no window manager), on the
# demo game folder: full screen and in a normal window it shows the textured
# character and moves; the mouse leaves it running and a key ends it; in a
# window it is given (XScreenSaver's --window-id, and --root with
# XSCREENSAVER_WINDOW or the root window itself) it draws there, leaves the
# keys alone and ends cleanly on SIGINT and SIGTERM with the setting saved,
# and quietly when that window is destroyed under it; --frames N ends it
# by itself; with --smooth it shows more than 20 different pictures a
# second, where the 100 ms ticks show at most 10; a
# game folder without the archive, a window that does not exist and a display
# that cannot be opened each give a clear error and an orderly end.
#
# usage: linux_saver_e2e.sh MORVANE DEMO_DIR MAKE_TEST_WINDOW COUNT_FRAMES
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_args program@ demo@ make_window@ count_frames@ -- "$@"
fail_details() {
  local f
  [ -n "${work:-}" ] || return 0
  for f in "$work"/err*; do [ -s "$f" ] && { echo "--- $f"; cat "$f"; }; done
  return 0
}

need_demo

make_work
# A display of our own: the full-screen saver needs the screen to itself, and
# keys sent to it must not reach anyone else's windows.
use_own_display 640x480
unset XSCREENSAVER_WINDOW

export XDG_CONFIG_HOME="$work/config"
settings="$XDG_CONFIG_HOME/morvane/settings.ini"
store_game_dir() { mkdir -p "$XDG_CONFIG_HOME/morvane"; printf 'JK_DIR=%s\n' "$1" > "$settings"; }
stored_game_dir() { sed -n 's/^JK_DIR=//p' "$settings" 2>/dev/null; }
store_game_dir "$demo"

run=0
# Starts the saver in the background; $pid is its process, $err its standard error.
start() {
  run=$((run + 1))
  err="$work/err$run"
  spawn "$program" "$@" >"$work/out$run" 2>"$err"
}
# Waits up to $1 seconds for the saver to end and checks its exit status.
expect_exit() {
  local seconds=$1 status=$2 what=$3 rc=0
  ended_within "$seconds" "$what" || rc=$?
  [ "$rc" = "$status" ] || fail "$what: exit status $rc, not $status"
}

# A picture taken later differs from the first in 500 pixels or more, within
# 3 s: the animation and the camera move.
expect_motion() {
  local what=$1 window=${2:-root} a="$work/a$run.png" b="$work/b$run.png" diff=''
  screenshot "$a" "$window"
  moved() {
    screenshot "$b" "$window"
    diff=$(compare -metric AE "$a" "$b" null: 2>&1 || true)
    [ "${diff%%.*}" -ge 500 ] 2>/dev/null
  }
  poll 3 moved || fail "$what: the pictures over 3 s differ in '$diff' pixels only"
}
# The mouse moves and clicks over the saver, which goes on.
expect_mouse_ignored() {
  local what=$1
  xdotool mousemove 10 10 sleep 0.1 mousemove 320 240 sleep 0.1 mousemove 330 250 click 1
  sleep 0.5
  running || fail "$what: the mouse ended it"
}

# --- full screen, the default ---------------------------------------------------
start
expect_character "full screen"
id=$(xdotool search --name '^Morvane Screen Saver$' | head -n1)
[ -n "$id" ] || fail "full screen: no window named Morvane Screen Saver"
geometry=$(xdotool getwindowgeometry "$id" | tr -d '\n')
[[ "$geometry" == *"Position: 0,0"*"Geometry: 640x480"* ]] || fail "full screen: the window is at $geometry"
expect_motion "full screen"
expect_mouse_ignored "full screen"
xdotool key a
expect_exit 5 0 "full screen after a key"
[ "$(stored_game_dir)" = "$demo" ] || fail "full screen: the stored folder became '$(stored_game_dir)'"

# --frames: the saver ends by itself once it has shown that many, as after a key.
start --window --frames 40
wait_window 'Morvane Screen Saver' 10
expect_character "--frames 40" "$window"
expect_exit 10 0 "--frames 40"

# How many different pictures a second the screen showed over $1 seconds.
picture_rate() {
  local changes seconds
  read -r changes _ seconds < <("$count_frames" root "$1") || true
  [[ "$changes" =~ ^[0-9]+$ && "$seconds" =~ ^[0-9.]+$ ]] || fail "count_frames gave no count: '$changes' '$seconds'"
  awk -v c="$changes" -v s="$seconds" 'BEGIN { printf "%d", c / s }'
}
# The 100 ms ticks: at most 10 pictures a second (11 for a paint that lands
# between two reads of one tick's picture).
start
expect_character "ticks"
rate=$(picture_rate 3)
[ "$rate" -le 11 ] || fail "ticks: $rate different pictures a second"
xdotool key a
expect_exit 5 0 "ticks after a key"
# --smooth: a picture every display frame (60 a second on this display).
start /s --smooth
expect_character "--smooth"
rate=$(picture_rate 3)
[ "$rate" -gt 20 ] || fail "--smooth: only $rate different pictures a second"
xdotool key a
expect_exit 5 0 "--smooth after a key"
[ "$(sed -n 's/^SMOOTH=//p' "$settings")" = 1 ] || fail "--smooth: not stored"
store_game_dir "$demo"

# --- a normal window ----------------------------------------------------------------
start --window
wait_window 'Morvane Screen Saver' 10
id=$window
expect_character "--window" "$id"
expect_motion "--window" "$id"
expect_mouse_ignored "--window"  # the last move leaves the pointer over it, where keys go
xdotool key Escape
expect_exit 5 0 "--window after a key"

# --- a window it is given -----------------------------------------------------------
spawn "$make_window" 320 240 100 100 >"$work/window"
window_maker=$pid
poll 5 test -s "$work/window" || true
read -r given given_hex <"$work/window" || fail "make_test_window printed no window id"

start -window-id "$given"
expect_character "-window-id" "$given"
expect_motion "-window-id" "$given"
xdotool mousemove 260 220 key a
sleep 0.5
running || fail "-window-id: a key ended it; keys belong to the screen locker"
kill -INT "$pid"
expect_exit 5 0 "-window-id after SIGINT"

# --root under XScreenSaver draws into the window it names.
XSCREENSAVER_WINDOW=$given_hex start --root
expect_character "--root with XSCREENSAVER_WINDOW" "$given"
kill -TERM "$pid"
expect_exit 5 0 "--root with XSCREENSAVER_WINDOW after SIGTERM"

# The window destroyed under it, as XScreenSaver's goes when the saver is
# stopped (here with its owner's connection, frames still on their way): a
# normal end, without a word, the setting written back (a new file).
start --window-id "$given"
expect_character "-window-id, the window then destroyed" "$given"
inode=$(stat -c %i "$settings")
kill "$window_maker"  # the root window is next, uncovered
expect_exit 5 0 "-window-id after its window was destroyed"
if grep -E '^Morvane Screen Saver:|X Error of failed request' "$err"; then
  fail "-window-id: an error on standard error when its window was destroyed"
fi
[ "$(stat -c %i "$settings")" != "$inode" ] || fail "-window-id: the setting was not written back"

# --root alone: the root window, here on the folder --game-dir names over a
# stored one without the archive. SIGTERM ends it with that folder saved.
mkdir "$work/empty"
store_game_dir "$work/empty"
start --root --game-dir "$demo"
expect_character "--root --game-dir"
kill -TERM "$pid"
expect_exit 5 0 "--root after SIGTERM"
[ "$(stored_game_dir)" = "$demo" ] || fail "--root: after SIGTERM the stored folder is '$(stored_game_dir)'"

# --game-dir alone stores the folder, made absolute, and shows nothing.
(cd "$work" && "$program" --game-dir ./empty/ >"$work/out-store" 2>&1) || fail "--game-dir alone exited with $?"
[ "$(stored_game_dir)" = "$work/empty" ] || fail "--game-dir alone stored '$(stored_game_dir)'"
# An option it does not know: the usage, exit status 2, the setting untouched.
rc=0
"$program" --bogus >/dev/null 2>"$work/err-usage" || rc=$?
[ "$rc" = 2 ] && grep -q '^usage: morvane' "$work/err-usage" || fail "--bogus: exit status $rc, '$(cat "$work/err-usage")'"

# --- errors ----------------------------------------------------------------------------
# A game folder without the archive (stored just above): the error on
# standard error and an end.
start --window
expect_exit 10 0 "a folder without Res2.gob"
grep -q '^Morvane Screen Saver: .*Res2\.gob not found' "$err" ||
  fail "a folder without Res2.gob: the error is '$(cat "$err")'"
store_game_dir "$demo"

# A window that does not exist, and a display that cannot be opened: said so, no crash.
start --window-id 0x3fffff0
expect_exit 5 1 "a window that does not exist"
grep -q '^Morvane Screen Saver: There is no window 0x3fffff0' "$err" ||
  fail "a window that does not exist: the error is '$(cat "$err")'"
grep -q 'X Error of failed request' "$err" && fail "a window that does not exist: Xlib's own error report"

DISPLAY=:9999 start --window
expect_exit 5 1 "no display"
grep -q "^Morvane Screen Saver: Couldn't open the X display \":9999\"" "$err" ||
  fail "no display: the error is '$(cat "$err")'"
[ "$(stored_game_dir)" = "$demo" ] || fail "the stored folder became '$(stored_game_dir)'"

echo "linux saver end to end: all passed"
