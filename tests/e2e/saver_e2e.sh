#!/usr/bin/env bash
# The Windows screen saver under Wine on the test run's X display, driven as
# a user drives it: a preview into no window or a password run ends at once; the saver on the
# demo game folder covers the screen with the textured character, moves, is
# not ended by the mouse but by a key (Alt alone and Alt with a key too),
# with smooth motion too, and
# leaves the stored folder as it was, also one whose name is beyond the ANSI
# code page; a game folder without the archive shows the error box, and the
# program ends once the box is dismissed.
#
# usage: saver_e2e.sh SCR DEMO_FOLDER RUNNER...
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_args program demo -- "$@"
make_work
use_wine_display
fail_details() { cat "$work/out.txt" 2>/dev/null; }

start() { spawn "${runner[@]}" "$program" "$@" >"$work/out.txt" 2>&1; }
# The screen as raw RGB bytes.
shot() { screenshot "rgb:$work/$1.rgb"; }
# What is on the screen: how much is lit, where, and in how many colours.
describe() {
  python3 - "$work/$1.rgb" "$(xdpyinfo | sed -n 's/ *dimensions: *\([0-9]*\)x\([0-9]*\) .*/\1 \2/p')" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
width, height = map(int, sys.argv[2].split())
lit, sx, sy, colours = 0, 0, 0, set()
for y in range(0, height, 2):
    row = data[y * width * 3:(y + 1) * width * 3]
    for x in range(0, width, 2):
        p = row[x * 3:x * 3 + 3]
        if p != b"\0\0\0":
            lit += 1; sx += x; sy += y; colours.add(p)
cx, cy = (sx / lit / width, sy / lit / height) if lit else (0, 0)
print(lit, "%.2f" % cx, "%.2f" % cy, len(colours))
PY
}

# A preview into a handle that names no window, and a password change: nothing
# is shown and the program ends at once.
store "$(native "$demo")"
for args in "/p 123" "/a 123"; do
  # shellcheck disable=SC2086
  start $args
  ended_within 20 || fail "$args exited with $?"
done
xdotool search --name '^Screen$' >/dev/null 2>&1 && fail "a preview left a window"

# The saver on the demo folder: once the character is drawn, it is near the
# centre, textured (many colours), and it moves; no error box stands in for it.
character_drawn() {
  shot first
  read -r lit cx cy colours <<<"$(describe first)"
  [ "$lit" -gt 2000 ]
}
expect_demo() {
  wait_window Screen 30
  lit=0
  poll 30 character_drawn || fail "$1: nothing drawn: $lit pixels lit"
  xdotool search --onlyvisible --name '^Morvane Screen Saver$' >/dev/null 2>&1 && fail "$1: an error box"
  awk -v x="$cx" -v y="$cy" 'BEGIN { exit !(x > 0.3 && x < 0.7 && y > 0.25 && y < 0.75) }' ||
    fail "$1: the character is not near the centre: $cx, $cy"
  [ "$colours" -ge 12 ] || fail "$1: only $colours colours: not textured"
  moved() { shot second; ! cmp -s "$work/first.rgb" "$work/second.rgb"; }
  poll 5 moved || fail "$1: the screenshots over 5 s are all the same"
  return 0
}
start /s
expect_demo "the demo folder"
# The mouse leaves it running; a key ends it.
xdotool mousemove 10 10 sleep 0.3 mousemove 500 400 sleep 0.3 click 1
sleep 1
running || fail "moving the mouse ended the saver"
xdotool key a
ended_within 20 || fail "the saver exited with $?"
[ "$(stored)" = "$(native "$demo")" ] || fail "the stored folder became '$(stored)'"

# Alt alone and Alt with a key end it too.
for keys in alt alt+x; do
  start /s
  wait_window Screen 30
  wait_drawn 30 2000  # drawing: the saver is in front and takes keys
  xdotool key "$keys"
  ended_within 20 || fail "after $keys the saver exited with $?"
done

# Smooth motion: the same picture, moving, and a key ends it.
reg add "$saver_key" /v SMOOTH /t REG_SZ /d 1 /f >/dev/null
start /s
expect_demo "smooth motion"
xdotool key a
ended_within 20 || fail "the smooth saver exited with $?"
reg delete "$saver_key" /v SMOOTH /f >/dev/null

# A game folder whose name an English Windows' ANSI code page cannot spell
# (the script's bytes are UTF-8, and so is the locale cmake/wine-run.sh gives
# Wine): stored, read by the saver, which shows the character from its
# archive, and written back as the same name.
wide="$work/Игры/Jedi Knight"
mkdir -p "$wide"
cp -R "$demo/Resource" "$wide/"
store "$(native "$wide")"
[ "$(stored)" = "$(native "$wide")" ] || fail "'$(native "$wide")' was stored as '$(stored)'"
start /s
expect_demo "$wide"
xdotool key a
ended_within 20 || fail "the saver on '$wide' exited with $?"
[ "$(stored)" = "$(native "$wide")" ] || fail "the stored folder became '$(stored)'"

# No archive in the game folder: the saver closes, the error box names the
# archive, and the program ends once the box is dismissed.
store "$(native "$work/nogame")"
WINEDEBUG=+msgbox start /s
wait_window 'Morvane Screen Saver' 30
# Wine's trace of the box's text doubles every backslash.
expected="$(native "$work/nogame")\\Resource\\Res2.gob not found"
said() { grep -qF "msgbox:MSGBOX_OnInit L\"${expected//\\/\\\\}\"" "$work/out.txt"; }
poll 10 said || fail "the error box does not say '$expected': $(grep msgbox "$work/out.txt")"
# The box waits for the user: a second on, it and the program are still there.
sleep 1
running || fail "the program ended before the error box was dismissed"
window_shown 'Morvane Screen Saver' || fail "the error box went before it was dismissed"
xdotool key Return
ended_within 20 || fail "after the error box the program exited with $?"
echo "saver end to end: 1 passed, 0 failed"
