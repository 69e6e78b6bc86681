#!/usr/bin/env bash
# The saver's main job: installs what is missing, builds the Linux program
# and both Windows screen savers with the demo game folder, and shows the demo
# character.
#
#   bash scripts/run.sh          the Linux saver, in a window on your display
#   bash scripts/run.sh --wine   the 64-bit Windows saver (morvane.scr /s) under Wine
#   bash scripts/run.sh --level  the Linux saver flying through the demo level
#                                (Episode/morvane_demo.gob); with --wine too, the
#                                Windows one
#   bash scripts/run.sh --expansion
#                                the Linux saver touring the cast with the demo's
#                                expansion folder (demo-mots) as the expansion's:
#                                Ky first, then Pim and the expansion's Fen in
#                                turn; with --wine too, the Windows one
#
# A key pressed in the saver ends it (in the Linux window, closing it does
# too). With no usable display (DISPLAY unset, or a display this user cannot
# open) the saver runs full screen on a virtual display for a few seconds
# instead, and a screenshot of it is written as a PNG whose path is printed.
#
# The saver is pointed at the demo folder without touching your own stored
# game folder: the Linux program reads its setting from $XDG_CONFIG_HOME, set
# here to build/run-config, and the Windows one runs in the project's own
# Wine prefix (build/wineprefix), whose registry gets JK_DIR (and, with
# --level, SCENE=level and LEVEL, the demo level's container path; with
# --expansion, MOTS_DIR and TOUR=1).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

wine_run=0 level_run=0 expansion_run=0
for option in "$@"; do
  case "$option" in
    --wine) wine_run=1 ;;
    --level) level_run=1 ;;
    --expansion) expansion_run=1 ;;
    *) echo "usage: bash scripts/run.sh [--wine] [--level] [--expansion]" >&2; exit 2 ;;
  esac
done
# The demo level inside the demo folder, as the tail of the container path
# the saver reads (the folder before it: below).
level_member='Episode\morvane_demo.gob>jkl\morvane.jkl'

bash scripts/setup.sh

# Asked before anything starts a virtual display in its place.
display_usable=0
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then display_usable=1; fi
given_display=${DISPLAY-}

# The Windows builds run the demo folder's packer under Wine, which wants a
# display: a virtual one (an Xvfb of our own), except when the Windows saver
# is to be shown on your display. Then Wine's desktop starts there, as Wine
# takes the screen's size and where keys go from the display it started on.
source scripts/lib/runtime.sh
if [ "$display_usable" = 1 ] && [ "$wine_run" = 1 ]; then
  export MORVANE_WINE_DISPLAY=$given_display
else
  start_wine_display
fi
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
echo "  $(printf '%-32s' build/linux/demo) the demo game folder (Resource/Res2.gob, Episode/morvane_demo.gob)"
echo "  $(printf '%-32s' build/linux/demo-mots) the demo's expansion folder (Resource/JKMRES.GOO)"
echo

if [ "$display_usable" = 1 ]; then
  export DISPLAY=$given_display
else
  # No display of yours: the saver gets the virtual one to itself.
  export DISPLAY=$MORVANE_WINE_DISPLAY
fi

if [ "$wine_run" = 1 ]; then
  demo="$root/build/win64/demo"
  loader=$(wine64_loader)
  # The project's prefix keeps the setting where the saver reads it: the
  # registry, as on Windows; Wine sees our files on its Z: drive.
  "$loader" reg add 'HKCU\Software\Quorvex\Screen Saver' /v JK_DIR /t REG_SZ \
    /d "Z:${demo//\//\\}" /f >/dev/null 2>&1
  if [ "$level_run" = 1 ]; then
    "$loader" reg add 'HKCU\Software\Quorvex\Screen Saver' /v SCENE /t REG_SZ /d level /f >/dev/null 2>&1
    "$loader" reg add 'HKCU\Software\Quorvex\Screen Saver' /v LEVEL /t REG_SZ \
      /d "Z:${demo//\//\\}\\$level_member" /f >/dev/null 2>&1
  else
    # What an earlier --level run stored goes, so that the character shows again.
    "$loader" reg delete 'HKCU\Software\Quorvex\Screen Saver' /v SCENE /f >/dev/null 2>&1 || true
    "$loader" reg delete 'HKCU\Software\Quorvex\Screen Saver' /v LEVEL /f >/dev/null 2>&1 || true
  fi
  if [ "$expansion_run" = 1 ]; then
    mots="$root/build/win64/demo-mots"
    "$loader" reg add 'HKCU\Software\Quorvex\Screen Saver' /v MOTS_DIR /t REG_SZ \
      /d "Z:${mots//\//\\}" /f >/dev/null 2>&1
    "$loader" reg add 'HKCU\Software\Quorvex\Screen Saver' /v TOUR /t REG_SZ /d 1 /f >/dev/null 2>&1
  else
    # The same for an earlier --expansion run.
    "$loader" reg delete 'HKCU\Software\Quorvex\Screen Saver' /v MOTS_DIR /f >/dev/null 2>&1 || true
    "$loader" reg delete 'HKCU\Software\Quorvex\Screen Saver' /v TOUR /f >/dev/null 2>&1 || true
  fi
  saver=("$loader" build/win64/src/morvane.scr /s)
  screenshot="$root/build/run-screenshot-wine.png"
  what="the Windows saver (build/win64/src/morvane.scr /s) under Wine"
else
  demo="$root/build/linux/demo"
  export XDG_CONFIG_HOME="$root/build/run-config"
  mkdir -p "$XDG_CONFIG_HOME/morvane"
  {
    printf 'JK_DIR=%s\n' "$demo"
    if [ "$level_run" = 1 ]; then printf 'SCENE=level\nLEVEL=%s/%s\n' "$demo" "${level_member/\\//}"; fi
    if [ "$expansion_run" = 1 ]; then printf 'MOTS_DIR=%s\nTOUR=1\n' "$root/build/linux/demo-mots"; fi
  } >"$XDG_CONFIG_HOME/morvane/settings.ini"
  screenshot="$root/build/run-screenshot.png"
  if [ "$display_usable" = 1 ]; then
    saver=(build/linux/src/morvane --window)
  else
    saver=(build/linux/src/morvane)
  fi
  what="the Linux saver (${saver[*]})"
fi
if [ "$level_run" = 1 ]; then what="$what in the demo level"; fi
if [ "$expansion_run" = 1 ]; then what="$what with the demo's expansion folder, touring the cast"; fi

if [ "$display_usable" = 1 ]; then
  echo "Showing $what on $DISPLAY, game folder $demo."
  echo "Press a key in it to end it."
  status=0
  "${saver[@]}" || status=$?
  exit "$status"
fi

# Headless: a few seconds of the saver, a screenshot, then a key to end it as
# a user would.
echo "No usable display (DISPLAY='$given_display'): running $what"
echo "on a virtual display ($DISPLAY) for a few seconds."
"${saver[@]}" &
pid=$!
lit=0
for _ in $(seq 1 200); do
  kill -0 "$pid" 2>/dev/null || break
  import -window root "$screenshot" 2>/dev/null &&
    lit=$(convert "$screenshot" -format '%[fx:mean>0?1:0]' info:) && [ "$lit" = 1 ] && break
  sleep 0.1
done
sleep 2  # a few ticks: the character falls and the view turns
# The tour comes to the expansion's Fen after Ky, at times after Pim too:
# the screenshot waits for it (two minutes at most), told by its violet and
# green, colours the game's two characters hardly have.
fen_shown() {
  convert "$screenshot" -format %c histogram:info:- | awk '
    { line = $0; gsub(/[^0-9]+/, " ", line); split(line, f, " ")
      count = f[1]; r = f[2]; g = f[3]; b = f[4]
      if (r + g + b == 0) next
      lit += count
      if ((r - g >= 24 && b - g >= 24) || (g - r >= 24 && g - b >= 24)) fen += count }
    END { exit !(lit > 300 && fen * 5 >= lit * 2) }'
}
if [ "$expansion_run" = 1 ]; then
  echo "Waiting for the tour to come to Fen, the expansion's character..."
  for _ in $(seq 1 240); do
    kill -0 "$pid" 2>/dev/null || break
    import -window root "$screenshot" 2>/dev/null && fen_shown && break
    sleep 0.5
  done
fi
import -window root "$screenshot"
xdotool key Escape
for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
  echo "run: the saver did not end on a key press; stopping it" >&2
  kill "$pid" 2>/dev/null || true
fi
wait "$pid" 2>/dev/null || true
# Wine's own processes go before the virtual display does, so that they end
# quietly rather than complain of a lost display.
if [ "$wine_run" = 1 ]; then wineserver -k 2>/dev/null || true; fi
[ "$lit" = 1 ] || echo "run: the screen stayed black" >&2
echo "Screenshot: $screenshot"
