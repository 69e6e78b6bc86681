#!/usr/bin/env bash
# The game's data changing under the running saver, full screen and touring
# the demo's cast from a copy of the demo game folder: the folder renamed
# away, the archive cut in half, the archive replaced by another valid one
# (written by make_fixture_gob). Each change is made just after the tour
# moved on, and held for 20 s, over the tour's next try to move on (a
# character stays 10 s and to the end of a loop of its animation): all the
# while the saver runs and draws, and shows no error (under Wine no error box,
# a window titled "Morvane Screen Saver"; on Linux no error on standard
# error). Once the data is back as it was, the tour shows both Ky and Pim
# again.
#
# usage: world_e2e.sh windows|posix PROGRAM DEMO_FOLDER MAKE_FIXTURE_GOB [RUNNER...]
#   windows: PROGRAM is morvane.scr, run with /s through RUNNER (the Wine
#            runner), as is MAKE_FIXTURE_GOB; the settings are values in the
#            prefix's registry
#   posix:   PROGRAM is morvane; the settings file under a temporary XDG_CONFIG_HOME
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_args kind program demo@ make_gob -- "$@"
fail_details() { cat "$work/out.txt" 2>/dev/null; }

need_demo
make_work
game="$work/game" archive="$work/game/Resource/Res2.gob"
mkdir -p "$game/Resource"
cp "$demo/Resource/Res2.gob" "$archive"
cp "$archive" "$work/Res2.gob.kept"

if [ "$kind" = windows ]; then
  use_wine_display
  set_value() { reg add "$saver_key" /v "$1" /t REG_SZ /d "$2" /f >/dev/null; }
  unset_value() { reg delete "$saver_key" /v "$1" /f >/dev/null 2>&1 || true; }
  # The prefix's registry is shared with the other tests: the game folder
  # goes back to what it was (the key goes when there was none), and the
  # tour, which none of them sets, is taken away again.
  previous_dir=$(stored || true)
  restore_settings() {
    [ -n "$previous_dir" ] || { forget; return; }
    unset_value TOUR
    store "$previous_dir"
  }
  at_exit restore_settings
  store "$(native "$game")"
  for name in CHARACTER ANIMATION; do unset_value "$name"; done
  set_value TOUR 1
  start() { spawn "${runner[@]}" "$program" /s >"$work/out.txt" 2>&1; }
  # The error box is a window of the application's title; the saver's own is "Screen".
  no_error() { ! xdotool search --name '^Morvane Screen Saver$' >/dev/null 2>&1; }
else
  use_own_display 640x480
  unset XSCREENSAVER_WINDOW
  export XDG_CONFIG_HOME="$work/config"
  mkdir -p "$XDG_CONFIG_HOME/morvane"
  printf 'JK_DIR=%s\nTOUR=1\n' "$game" >"$XDG_CONFIG_HOME/morvane/settings.ini"
  start() { spawn "$program" /s >"$work/out.txt" 2>&1; }
  # The Linux saver's error box is its message on standard error.
  no_error() { ! grep -q '^Morvane Screen Saver:' "$work/out.txt"; }
fi

# Another valid archive: two small characters of the fixture's own.
run_past_loader_crash "${runner[@]}" "$make_gob" "$(native "$work/other.gob")" --character --second-character ||
  fail "make_fixture_gob exited with $?"

# survive SECONDS WHAT: for SECONDS the saver runs, draws and shows no
# error. What it draws may be the other archive's small, untextured figure:
# a hundred lit pixels tell a frame with a character from a black one.
survive() {
  local end=$((SECONDS + $1)) least=''
  while [ "$SECONDS" -lt "$end" ]; do
    sleep 2
    running || fail "$2: the saver ended"
    no_error || fail "$2: an error was shown"
    drawn 100 || fail "$2: only $lit lit pixels"
    [ -n "$least" ] && [ "$least" -le "$lit" ] || least=$lit
  done
  echo "world: $2: at least $least pixels lit in every picture"
}
# both_again SECONDS WHAT: Ky and Pim each come on the screen within
# SECONDS; returns as the second of them comes on, just after the tour moved.
both_again() {
  local end=$((SECONDS + $1)) ky=0 pim=0
  while [ "$SECONDS" -lt "$end" ]; do
    look
    no_error || fail "$2: an error was shown"
    [ "$seen" = Ky ] && ky=1
    [ "$seen" = Pim ] && pim=1
    [ $((ky + pim)) = 2 ] && return 0
    sleep 0.3
  done
  fail "$2: within $1 s the tour showed Ky $ky and Pim $pim times; the last picture shows $seen ($counts)"
}

start
wait_drawn 60 1500
both_again 150 "the tour before any change"

# world_change CHANGE UNDO WHAT: the change made, held, undone; the tour
# then finds the cast again.
world_change() {
  echo "world: $3"
  "$1"
  survive 20 "$3"
  "$2"
  both_again 150 "$3, then back as it was"
}
rename_away() { mv "$game" "$work/game.away"; }
rename_back() { mv "$work/game.away" "$game"; }
cut_in_half() { truncate -s $(($(stat -c %s "$archive") / 2)) "$archive"; }
replace() { cp "$work/other.gob" "$archive.new" && mv "$archive.new" "$archive"; }
restore() { cp "$work/Res2.gob.kept" "$archive"; }
world_change rename_away rename_back "the game folder renamed away"
world_change cut_in_half restore "the archive cut in half"
world_change replace restore "the archive replaced by another"

running || fail "the saver ended"
xdotool key a
ended_within 30 "after a key" || fail "the saver exited with $?"
no_error || fail "an error was shown"
echo "world end to end: all passed"
