#!/usr/bin/env bash
# The saver full screen on an X screen of two RandR monitors side by side
# (640 x 480 each): its window covers both and the character is drawn on
# each, a view of its own; a key ends it. The Linux saver; also, with one
# monitor switched off while it runs, the one picture over what is left. The
# Windows saver under Wine, which takes its monitors from the X server's
# outputs.
#
# Xvfb has a single RandR output and ignores monitors set by hand, so the
# display here is the real X server with the dummy video driver, whose
# outputs can be switched on like a graphics card's. It is started as root,
# as the X server needs, with a configuration of its own and no device of
# the machine. Wine keeps its screens in its server, for all of a prefix's
# programs at once: the Windows saver runs in a prefix of its own (the
# shared one's name with -monitors, made on the first run), never in the one
# the other tests share on their own display.
#
# usage: monitors_e2e.sh MORVANE DEMO_DIR             the Linux saver
#        monitors_e2e.sh SCR DEMO_DIR RUNNER...       the Windows saver under Wine
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_args program@ demo@ -- "$@"
kind=linux
[ ${#runner[@]} -eq 0 ] || kind=windows
fail_details() {
  [ -n "${work:-}" ] || return 0
  local f
  for f in "$work/err" "$work/out"; do [ -s "$f" ] && { echo "--- the saver's output ($f)"; cat "$f"; }; done
  [ -s "$work/xorg.log" ] && { echo "--- the X server's errors"; grep '(EE)' "$work/xorg.log" || :; }
  return 0
}

need_demo
xorg=/usr/lib/xorg/Xorg
[ -x "$xorg" ] && [ -f /usr/lib/xorg/modules/drivers/dummy_drv.so ] ||
  fail "the X server or its dummy driver is not installed (scripts/setup.sh installs them)"
[ "$(id -u)" = 0 ] || fail "the X server with the dummy driver needs root"

make_work
# A display number far above the ones the tests' Xvfbs take (they take the
# first free one, from 0): a display this server has just let go of is then
# never the next Xvfb's, whatever the server leaves behind for a moment as
# it ends. Another run may take the same number at the same moment: the
# server then ends at once, and the next number is tried.
conf="$(dirname "$(realpath "$0")")/two-monitors.conf"
start_xorg() {
  : >"$work/display"
  "$xorg" ":$1" -displayfd 3 -config "$conf" -noreset -nolisten tcp -logfile "$work/xorg.log" \
    -sharevts -novtswitch 3>"$work/display" >/dev/null 2>&1 &
  xorg_pid=$!
  local tries=0
  until [ "$(wc -l <"$work/display")" -ge 1 ]; do
    kill -0 "$xorg_pid" 2>/dev/null || return 1
    tries=$((tries + 1))
    [ "$tries" -lt 200 ] || { kill "$xorg_pid"; fail "the X server did not start within 20 s"; }
    sleep 0.1
  done
}
number=
for n in $(seq 90 139); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
  if start_xorg "$n"; then number=$n; break; fi
done
[ -n "$number" ] || fail "the X server did not start on any display from :90 to :139"
# Stopped, and waited for until its lock is gone.
at_exit "kill $xorg_pid 2>/dev/null; wait $xorg_pid 2>/dev/null; poll 10 test ! -e /tmp/.X$number-lock || :"
export DISPLAY=":$number"

# The second monitor, right of the first, as a user arranges two screens.
{ xrandr --addmode DUMMY1 640x480 && xrandr --output DUMMY1 --mode 640x480 --right-of DUMMY0; } 2>"$work/xrandr" ||
  fail "xrandr could not switch the second monitor on: $(cat "$work/xrandr")"
[ "$(xrandr --listactivemonitors | head -n 1)" = "Monitors: 2" ] || fail "not two monitors: $(xrandr --listmonitors)"

if [ "$kind" = linux ]; then
  export XDG_CONFIG_HOME="$work/config"
  mkdir -p "$XDG_CONFIG_HOME/morvane"
  printf 'JK_DIR=%s\n' "$demo" >"$XDG_CONFIG_HOME/morvane/settings.ini"
  spawn "$program" >"$work/out" 2>"$work/err"
else
  # Beside the prefix the other tests of the run share (each Windows preset
  # has its own), so that two presets' runs never share this one either.
  export WINEPREFIX
  WINEPREFIX="${WINEPREFIX:-$(cd "$(dirname "$0")/../.." && pwd)/build/wineprefix}-monitors"
  export MORVANE_WINE_DISPLAY=$DISPLAY
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      echo "monitors_e2e: making the Wine prefix $WINEPREFIX"
      mkdir -p "$WINEPREFIX"
      wine_tool wineboot -i >/dev/null 2>&1
      wineserver -w
    fi
  ) 9>"$WINEPREFIX.lock"
  at_exit 'wineserver -k 2>/dev/null; wineserver -w 2>/dev/null || :'
  store "$(native "$demo")"
  spawn "${runner[@]}" "$program" /s >"$work/out" 2>&1
fi

# Each half of the screen, one monitor each, holds the textured character.
halves_drawn() {
  drawn 3000 || return 1
  local half
  for half in 0 640; do
    convert "$work/drawn.png" -crop "640x480+$half+0" +repage "$work/half.png"
    [ "$(lit_pixels "$work/half.png")" -ge 1500 ] || return 1
    [ "$(centre_colours "$work/half.png")" -ge 8 ] || return 1
  done
}
poll 30 halves_drawn || fail "the character is not drawn on both monitors (the last screenshot: $work/drawn.png)"
if [ "$kind" = linux ]; then
  id=$(xdotool search --name '^Morvane Screen Saver$' | head -n1 || true)
  geometry=$(xdotool getwindowgeometry "$id" | tr -d '\n')
  [[ "$geometry" == *"Position: 0,0"*"Geometry: 1280x480"* ]] || fail "the window is at $geometry, not over both monitors"
fi

if [ "$kind" = linux ]; then
  # The second monitor off (the screen shrinks to the first): one picture,
  # over the whole of what is left.
  xrandr --output DUMMY1 --off --fb 640x480
  one_drawn() {
    drawn 1500 || return 1
    [ "$(identify -format '%w' "$work/drawn.png")" = 640 ] && [ "$(centre_colours "$work/drawn.png")" -ge 8 ]
  }
  poll 10 one_drawn || fail "with one monitor left, no character over it (the last screenshot: $work/drawn.png)"
fi

xdotool key a
status=0
ended_within 5 "after a key" || status=$?
[ "$status" = 0 ] || fail "after a key: exit status $status"
[ "$kind" = windows ] || [ ! -s "$work/err" ] || fail "it wrote to standard error: $(cat "$work/err")"
echo "monitors_e2e ($kind): passed"
