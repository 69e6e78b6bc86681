#!/usr/bin/env bash
# The demo's two characters through the real saver, full screen on the demo
# game folder, told apart on screenshots by their colours: with Pim stored as
# the character (and, on Linux, chosen on the command line) Pim is what the
# first picture shows, never Ky; stored with the game's look too, Pim's first
# picture is lit, its faces shaded where the flat look's first picture has
# only its materials' palette colours; with the tour of the cast on, Ky (the
# default character) comes first, then Pim, then Ky again. The stored choice
# is left as it was by each run.
#
# usage: cast_e2e.sh windows|posix PROGRAM DEMO_FOLDER [RUNNER...]
#   windows: PROGRAM is morvane.scr, run with /s through RUNNER (the Wine
#            runner); the settings are values in the prefix's registry
#   posix:   PROGRAM is morvane; the settings file under a temporary XDG_CONFIG_HOME
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_args kind program demo@ -- "$@"
fail_details() { cat "$work/out.txt" 2>/dev/null; }

need_demo
make_work

if [ "$kind" = windows ]; then
  use_wine_display
  value() { reg query "$saver_key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_SZ *//p"; }
  set_value() { reg add "$saver_key" /v "$1" /t REG_SZ /d "$2" /f >/dev/null; }
  unset_value() { reg delete "$saver_key" /v "$1" /f >/dev/null 2>&1 || true; }
  # The prefix's registry is shared with the other tests: the game folder
  # goes back to what it was (the key goes when there was none), and the
  # choice of character, the look and the tour, which none of them sets, are
  # taken away again.
  previous_dir=$(stored || true)  # nothing when the key is not there
  restore() {
    local name
    [ -n "$previous_dir" ] || { forget; return; }
    for name in CHARACTER ANIMATION LOOK TOUR; do unset_value "$name"; done
    store "$previous_dir"
  }
  at_exit restore
  game_dir=$(native "$demo")
  start() { spawn "${runner[@]}" "$program" /s >"$work/out.txt" 2>&1; }
else
  # A display of our own for the full-screen saver, and a settings file of our own.
  use_own_display 640x480
  unset XSCREENSAVER_WINDOW
  export XDG_CONFIG_HOME="$work/config"
  settings="$XDG_CONFIG_HOME/morvane/settings.ini"
  mkdir -p "$XDG_CONFIG_HOME/morvane"
  : >"$settings"
  value() { sed -n "s/^$1=//p" "$settings"; }
  set_value() {
    unset_value "$1"
    printf '%s=%s\n' "$1" "$2" >>"$settings"
  }
  unset_value() { sed -i "/^$1=/d" "$settings"; }
  game_dir=$demo
  start() { spawn "$program" "$@" >"$work/out.txt" 2>&1; }
fi

# expect_stays WHO: a few pictures over two seconds all show WHO, and differ.
expect_stays() {
  local i
  cp "$work/now.png" "$work/before.png"
  for i in 1 2 3 4; do
    sleep 0.5
    look
    [ "$seen" = "$1" ] || fail "$1 gave way to $seen ($counts)"
  done
  [ "$(compare -metric AE "$work/before.png" "$work/now.png" null: 2>&1 || true)" != 0 ] ||
    fail "$1 does not move"
}
# end: a key ends the saver, as every run of it here.
end() {
  xdotool key a
  ended_within 30 "after a key" || fail "the saver exited with $?"
}

# --- Pim chosen in the stored settings ----------------------------------------------
store_pim() {
  set_value CHARACTER '3do\pim.3do'
  set_value ANIMATION '3do\key\pimhover.key'
}
set_value JK_DIR "$game_dir"
store_pim
unset_value TOUR
unset_value LOOK
start
expect_first Pim
cp "$work/now.png" "$work/flat.png"
expect_stays Pim
end
[ "$(value CHARACTER)" = '3do\pim.3do' ] && [ "$(value ANIMATION)" = '3do\key\pimhover.key' ] ||
  fail "the stored choice became '$(value CHARACTER)', '$(value ANIMATION)'"

# --- the game's look, from the same start ---------------------------------------------
# Pim again, from the same start in the game's look (the demo's dflt.cmp has
# the palette the flat look draws with): as much of it drawn, but most of
# its lit pixels darker shades, none of them colours of the flat look's
# first picture, which has no more colours than Pim's materials name.
set_value LOOK game
start
wait_drawn 60 1500
read -r flat_colours shaded lit <<<"$(shading "$work/flat.png" "$work/drawn.png")"
echo "the flat look: $flat_colours colours; the game's look: $shaded of $lit lit pixels shaded"
[ "$flat_colours" -le 64 ] || fail "the flat look's first picture has $flat_colours colours: not the materials' alone"
[ $((shaded * 2)) -ge "$lit" ] || fail "the game's look left $((lit - shaded)) of $lit lit pixels unshaded"
end
[ "$(value LOOK)" = game ] || fail "the stored look became '$(value LOOK)'"
unset_value LOOK

# --- Pim chosen on the command line (Linux), in a normal window ------------------------
if [ "$kind" = posix ]; then
  unset_value CHARACTER
  unset_value ANIMATION
  start --window --character '3do\pim.3do' --animation '3do\key\pimhover.key'
  wait_window 'Morvane Screen Saver' 30
  expect_first Pim
  expect_stays Pim
  xdotool mousemove --window "$window" 20 20
  end
  [ "$(value CHARACTER)" = '3do\pim.3do' ] && [ "$(value ANIMATION)" = '3do\key\pimhover.key' ] ||
    fail "--character and --animation stored '$(value CHARACTER)', '$(value ANIMATION)'"
fi

# --- the tour of the cast ---------------------------------------------------------------
# Ky, the default, comes first. After a whole loop of his fall once ten
# seconds have passed (a minute at most) Pim comes on, and after Pim's own
# while Ky again, the only other character. The limits leave room for a
# loaded machine, whose ticks come late.
unset_value CHARACTER
unset_value ANIMATION
if [ "$kind" = posix ]; then
  start --tour /s  # alone, --tour only stores the setting
else
  set_value TOUR 1
  start
fi
expect_first Ky
expect_shown 150 Pim
expect_shown 150 Ky
end
# The tour changes what is on the screen, not the stored choice.
[ -z "$(value CHARACTER)" ] && [ -z "$(value ANIMATION)" ] && [ "$(value TOUR)" = 1 ] ||
  fail "after the tour the stored values are '$(value CHARACTER)', '$(value ANIMATION)', tour '$(value TOUR)'"

echo "cast end to end: all passed"
