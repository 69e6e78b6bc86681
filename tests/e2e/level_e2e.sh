#!/usr/bin/env bash
# The saver flying through a level, full screen, on a copy of the demo game
# folder: with SCENE=level and LEVEL naming the demo's level, the pictures
# over time show the level textured and lit, from place after place, and a
# key ends it. With SCENE=levels (and LEVEL_SECONDS=5), the level after it
# in the index (an archive of plain boxes that make_fixture_gob writes,
# whose materials no archive holds: flat grey) comes on, and a level that
# cannot be read (the same archive's broken one) is passed over without an
# error, back to the demo's.
#
# usage: level_e2e.sh windows|posix PROGRAM DEMO_FOLDER MAKE_FIXTURE_GOB [RUNNER...]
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
game="$work/game"
mkdir -p "$game"
cp -r "$demo/Resource" "$demo/Episode" "$game/"
run_past_loader_crash "${runner[@]}" "$make_gob" "$(native "$game/Episode/zz_boxes.gob")" --level ||
  fail "make_fixture_gob exited with $?"
# As the level index spells it: the game folder, then \Episode\.
demo_level="$(native "$game")\\Episode\\morvane_demo.gob>jkl\\morvane.jkl"

if [ "$kind" = windows ]; then
  use_wine_display
  set_value() { reg add "$saver_key" /v "$1" /t REG_SZ /d "$2" /f >/dev/null; }
  unset_value() { reg delete "$saver_key" /v "$1" /f >/dev/null 2>&1 || true; }
  # The prefix's registry is shared with the other tests: what this test sets
  # is taken away again, and the game folder goes back to what it was.
  previous_dir=$(stored || true)
  restore_settings() {
    for name in SCENE LEVEL LEVEL_SECONDS; do unset_value "$name"; done
    if [ -n "$previous_dir" ]; then store "$previous_dir"; else forget; fi
  }
  at_exit restore_settings
  store "$(native "$game")"
  settings() {
    set_value SCENE "$1"
    set_value LEVEL "$demo_level"
    set_value LEVEL_SECONDS 5
  }
  start() { spawn "${runner[@]}" "$program" /s >"$work/out.txt" 2>&1; }
  # The error box is a window of the application's title; the saver's own is "Screen".
  no_error() { ! xdotool search --name '^Morvane Screen Saver$' >/dev/null 2>&1; }
else
  use_own_display 640x480
  unset XSCREENSAVER_WINDOW
  export XDG_CONFIG_HOME="$work/config"
  mkdir -p "$XDG_CONFIG_HOME/morvane"
  settings() {
    printf 'JK_DIR=%s\nSCENE=%s\nLEVEL=%s\nLEVEL_SECONDS=5\n' "$game" "$1" "$demo_level" \
      >"$XDG_CONFIG_HOME/morvane/settings.ini"
  }
  start() { spawn "$program" /s >"$work/out.txt" 2>&1; }
  # The Linux saver's error box is its message on standard error.
  no_error() { ! grep -q '^Morvane Screen Saver:' "$work/out.txt"; }
fi

# colours FILE: how many colours the whole picture has.
colours() { convert "$1" -format '%k' info:; }
# A picture of the demo's level: most of the screen lit, in the many
# colours of its textures under their light. The boxes: lit, in a few
# greys at most.
demo_seen() { drawn 20000 && [ "$(colours "$work/drawn.png")" -ge 24 ]; }
boxes_seen() { drawn 20000 && [ "$(colours "$work/drawn.png")" -le 4 ]; }

# --- one level --------------------------------------------------------------------
settings level
start
poll 60 demo_seen || fail "one level: no textured level on the screen ($lit lit pixels, $(colours "$work/drawn.png") colours)"
# Place after place: every picture differs from the one before it.
cp "$work/drawn.png" "$work/before.png"
for step in 1 2 3; do
  sleep 2
  no_error || fail "one level: an error was shown"
  demo_seen || fail "one level, picture $step: $lit lit pixels, $(colours "$work/drawn.png") colours"
  moved=$(compare -metric AE "$work/before.png" "$work/drawn.png" null: 2>&1 || true)
  [ "${moved%%.*}" -ge 2000 ] 2>/dev/null || fail "one level, picture $step: only '$moved' pixels changed in 2 s"
  cp "$work/drawn.png" "$work/before.png"
done
xdotool key a
ended_within 30 "one level, after a key" || fail "one level: the saver exited with $?"
no_error || fail "one level: an error was shown"

# --- the tour ---------------------------------------------------------------------
settings levels
start
poll 60 demo_seen || fail "the tour: the demo's level did not come first"
poll 30 boxes_seen || fail "the tour: the boxes did not follow ($lit lit pixels, $(colours "$work/drawn.png") colours)"
# The broken level is passed over, and the demo's comes round again.
poll 30 demo_seen || fail "the tour: the demo's level did not come round again"
no_error || fail "the tour: an error was shown"
xdotool key a
ended_within 30 "the tour, after a key" || fail "the tour: the saver exited with $?"
echo "level end to end: all passed"
