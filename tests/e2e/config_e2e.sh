#!/usr/bin/env bash
# The configuration dialog through the real program under Wine on the test
# run's X display: the window and its controls as another program sees them,
# Cancel and the close command leaving the stored folder alone, OK storing
# the folder chosen in the list, the owner window disabled while the dialog
# is open, a stored folder that does not exist opened on its nearest parent
# without an error box, and the character: the cast of the folder's archive
# listed and the pair selected playing in the preview, another character
# listing its own animations, another folder its own cast, OK storing the
# character, its animation, the tour and smooth motion, Cancel storing none
# of them; the scene: the folder's levels listed, the stored scene, level
# and character in it shown, OK storing those chosen and Cancel none, the
# level picked flown through in the preview (black for one that cannot be
# read) and the character ticked playing there again; a folder whose name
# is beyond the ANSI code page shown, entered and stored; the expansion's
# folder shown as stored, kept by Cancel, emptied by Clear and OK, and
# never written where none was.
#
# usage: config_e2e.sh PROGRAM PROBE MAKE_FIXTURE_GOB RUNNER...
#   PROGRAM is morvane.scr, PROBE config_probe.exe and MAKE_FIXTURE_GOB
#   make_fixture_gob.exe of the same build, RUNNER the Wine runner. No window manager is needed: xdotool's clicks reach the
#   dialog's X window, whose origin is the dialog's client area.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_args program probe make_gob -- "$@"
use_wine_display
# A short path, so that the list's items down to the game folder all show.
make_work /tmp/mcfg.XXXXXX
at_exit forget
fail_details() { cat "$work/owner.txt" "$work/owner.err" 2>/dev/null; }
game="$work/game"
mkdir -p "$game/chosen"

# The saver is started from the work folder, which is then its current folder.
in_work() { cd "$work" && exec "$@"; }
start() { spawn in_work "${runner[@]}" "$program" "$@" >/dev/null 2>&1; }
# Generous waits for the dialog to open and to end: under Wine on a loaded
# machine (the test command's lanes side by side) a 32-bit dialog has taken
# more than ten seconds to open and, once, more than two minutes to end.
# They cost nothing when the dialog is quick.
open_wait=200
finish() { ended_within 240 "the program" || fail "the program exited with $?"; }
probe() { "${runner[@]}" "$probe" "$@" 2>/dev/null | tr -d '\r'; }
# The saver started by the probe, which puts a window of its own in the
# foreground first ("{owner}" in the arguments becomes its handle) and
# reports how the dialog treated that window, once the dialog is open and
# again after the saver ended.
owned_start() {
  spawn "${runner[@]}" "$probe" owner "$program" "$@" >"$work/owner.txt" 2>"$work/owner.err"
  wait_until "$open_wait" "the dialog to open" dialog_open
}
dialog_open() {
  grep -q '^open' "$work/owner.txt" && return 0
  running || fail "the owner probe ended before the dialog opened"
  return 1
}
# Waits for the probe and sets `result` to its report.
owned_end() {
  ended_within 240 "the owner probe" || fail "the owner probe failed: $(cat "$work/owner.txt" "$work/owner.err")"
  result=$(tr -d '\r' <"$work/owner.txt")
}
# Waits until the dialog shows: laid out, its list filled. Cheaper than
# starting the probe, which matters where 32-bit Windows programs start slowly.
wait_shown() { wait_window Configuration "$open_wait"; }
# Clicks at a point of the dialog's client area.
click() {
  wait_shown
  xdotool mousemove --window "$window" "$1" "$2" click --repeat "${3:-1}" --delay 80 1
}
click_cancel() { click 238 290; }  # BNCancel: 205,280 66 x 20
click_ok() { click 238 260; }      # BNOK: 205,250 66 x 20
# The list's item `n` (from 0): the list's frame at 15,195, items 16 pixels high.
double_click_item() { click 60 $((195 + 2 + 16 * $1 + 8)) 2; }

field() { sed -n "s/.*[ ^]$1=\\([^ ]*\\).*/\\1/p"; }
# A value of the saver's key, as reg query prints it (empty for none).
value() { reg query "$saver_key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_SZ *//p"; }
click_clear() { click 875 332; }   # BNExpansionClear: 842,322 66 x 20

# Owned by the window whose handle came with the switch (Windows' Settings
# button): the window and its controls, in the order Tab moves through them.
# The expansion's folder is stored too: its field shows it.
store "$(native "$game")"
mots="$(native "$work")\\MotS"
reg add "$saver_key" /v MOTS_DIR /t REG_SZ /d "$mots" /f >/dev/null
owned_start "/c:{owner}"
dump=$(probe dump Configuration)
form=$(grep '^form ' <<<"$dump") || fail "no dialog: $dump"
[ "$(field client <<<"$form")" = 923x361 ] || fail "client area: $form"
style=$((16#$(field style <<<"$form"))) exstyle=$((16#$(field exstyle <<<"$form")))
# A caption and the system menu; no sizing frame, no minimise or maximise box.
[ $((style & 0x00C00000)) = $((0x00C00000)) ] && [ $((style & 0x00080000)) != 0 ] || fail "style: $form"
[ $((style & 0x00070000)) = 0 ] || fail "a sizing frame or a minimise or maximise box: $form"
[ $((exstyle & 0x1)) = 1 ] || fail "no dialog frame: $form"
owner=$(tr -d '\r' <"$work/owner.txt" | sed -n 's/^owner handle=//p')
[ "$(field owner <<<"$form")" = "$owner" ] || fail "owner $owner: $form"
# Centred on the screen.
IFS=, read -r ox oy osize <<<"$(field outer <<<"$form")"
IFS=x read -r ow oh <<<"$osize"
IFS=x read -r sw sh <<<"$(field screen <<<"$form")"
[ "$ox" = $(((sw - ow) / 2)) ] && [ "$oy" = $(((sh - oh) / 2)) ] || fail "not centred: $form"
# class, text, left, top, width, height; a label's width is the least it has.
expected='Button|&OK|205|250|66|20
Button|&Cancel|205|280|66|20
Button||5|0|271|131
Static|MORVANE SCREEN SAVER|25|10|232|25
Static|Version 0.1 (very, very beta!)|70|35|135|13
Static|Programming: the Morvane team|20|55|242|13
Static|Email :|75|70|31|13
Static|saver@example.org|110|70|89|13
Static|Thanks to all who shared screen-saver code|25|95|234|13
Static|Thanks to the makers'"'"' group and the mod sites|10|110|260|13
Button|Jedi Knight Directory|5|150|186|151
ListBox||15|195|166|96
ComboBox|z:*|15|170|166|19
Button|Character|281|0|372|301
ListBox||291|31|185|108
ListBox||291|160|185|108
Button|Tour the whole cast|291|276|185|17
Button|Smooth motion|486|276|157|17
Button|The game'"'"'s own look|486|155|157|17
Static|Characters:|291|16|120|13
Static|Animations:|291|145|120|13
Static|Preview:|486|16|120|13
Static||486|31|157|118
Button|Scene|658|0|260|301
Button|The character|668|16|240|17
Button|One level|668|34|240|17
Button|Every level in turn|668|52|240|17
ListBox||668|89|240|108
Button|A character in the level|668|276|240|17
Static|Levels:|668|74|120|13
Static|Level selected:|668|203|120|13
Static|*|668|218|240|13
Static||668|233|240|13
Static||668|248|240|13
Button|Mysteries of the Sith (optional)|5|306|913|45
Edit|*\\MotS|15|322|741|20
Button|&Browse...|766|322|66|20
Button|C&lear|842|322|66|20'
actual=$(grep '^control ' <<<"$dump")
[ "$(wc -l <<<"$actual")" = "$(wc -l <<<"$expected")" ] || fail "controls: $actual"
i=0
while IFS='|' read -r class text left top width height; do
  i=$((i + 1))
  line=$(sed -n "${i}p" <<<"$actual")
  [ "$(field class <<<"$line")" = "$class" ] || fail "control $i: $line"
  got_text=$(sed -n 's/.* text="\(.*\)" left=.*/\1/p' <<<"$line")
  # shellcheck disable=SC2053
  [[ "$got_text" == $text ]] || fail "control $i text: $line"
  [ "$(field left <<<"$line")" = "$left" ] && [ "$(field top <<<"$line")" = "$top" ] &&
    [ "$(field height <<<"$line")" = "$height" ] || fail "control $i place: $line"
  if [ "$class" = Static ]; then
    [ "$(field width <<<"$line")" -ge "$width" ] || fail "control $i width: $line"
  else
    [ "$(field width <<<"$line")" = "$width" ] || fail "control $i width: $line"
  fi
  cstyle=$((16#$(field style <<<"$line")))
  case "$text" in
    '&OK' | '&Cancel' | '&Browse...' | 'C&lear')  # plain push buttons that take the focus: neither is the default
      [ $((cstyle & 0xF)) = 0 ] && [ $((cstyle & 0x10000)) != 0 ] || fail "button style: $line" ;;
    saver@*)  # the address takes clicks
      [ $((cstyle & 0x100)) != 0 ] || fail "the address does not notify clicks: $line" ;;
    'Tour the whole cast' | 'Smooth motion' | "The game's own look" | 'A character in the level')  # boxes that tick themselves, and take the focus
      [ $((cstyle & 0xF)) = 3 ] && [ $((cstyle & 0x10000)) != 0 ] || fail "check box style: $line" ;;
    'The character')  # the scene's choice: radio buttons that tick themselves, one group, Tab reaching its first
      [ $((cstyle & 0xF)) = 9 ] && [ $((cstyle & 0x30000)) = $((0x30000)) ] || fail "radio button style: $line" ;;
    'One level' | 'Every level in turn')
      [ $((cstyle & 0xF)) = 9 ] && [ $((cstyle & 0x30000)) = 0 ] || fail "radio button style: $line" ;;
  esac
  if [ "$class" = Edit ]; then  # read-only, and still reached by Tab
    [ $((cstyle & 0x800)) != 0 ] && [ $((cstyle & 0x10000)) != 0 ] || fail "edit style: $line"
  fi
  if [ "$class" = ListBox ] && { [ "$left" = 291 ] || [ "$left" = 668 ]; }; then  # the cast's and the levels' lists report selections
    [ $((cstyle & 0x1)) != 0 ] && [ $((cstyle & 0x10000)) != 0 ] || fail "list style: $line"
  fi
done <<<"$expected"

# Cancel leaves the stored folder as it was; the owner, disabled while the
# dialog was open, is enabled again and back in the foreground.
click_cancel
owned_end
grep -q '^open owned=1 owner_enabled=0' <<<"$result" || fail "owned: $result"
grep -q '^closed exit=0 owner_enabled=1 owner_foreground=1' <<<"$result" || fail "owned: $result"
[ "$(stored)" = "$(native "$game")" ] || fail "after Cancel the stored folder is '$(stored)'"
[ "$(value MOTS_DIR)" = "$mots" ] || fail "after Cancel the expansion's folder is '$(value MOTS_DIR)'"

# Without arguments the dialog has no owner and disables no window; the
# system's close command (the close box) leaves the stored folder alone too.
owned_start
probe close Configuration >/dev/null || fail "no dialog to close"
owned_end
grep -q '^open owned=0 owner_enabled=1' <<<"$result" || fail "without arguments: $result"
grep -q '^closed exit=0 owner_enabled=1' <<<"$result" || fail "without arguments: $result"
[ "$(stored)" = "$(native "$game")" ] || fail "after closing the stored folder is '$(stored)'"

# A folder entered in the list (its items: Z:\, the folders down to game,
# then game's subfolder) is stored by OK; the expansion's folder cleared
# is emptied, so that the next start has none.
start /c
wait_shown
double_click_item "$(($(tr -cd / <<<"$game" | wc -c) + 1))"
click_clear
click_ok
finish
[ "$(stored)" = "$(native "$game/chosen")" ] || fail "after OK the stored folder is '$(stored)'"
[ "$(value MOTS_DIR)" = "" ] || fail "after Clear and OK the expansion's folder is '$(value MOTS_DIR)'"

# The keyboard: Escape and Enter are bound to neither button; Tab reaches the
# list, where Enter opens the folder selected, and Alt+O is OK. No
# expansion's folder stored, none is written.
store "$(native "$game")"
reg delete "$saver_key" /v MOTS_DIR /f >/dev/null
start /c
wait_shown
click 250 140  # the form between its group boxes, so that it has the keyboard
xdotool key --clearmodifiers Escape Return
xdotool key --clearmodifiers --delay 80 Tab Tab End Return alt+o
finish
[ "$(stored)" = "$(native "$game/chosen")" ] || fail "after the keys the stored folder is '$(stored)'"
reg query "$saver_key" /v MOTS_DIR >/dev/null 2>&1 && fail "an expansion's folder stored where none was"

# A stored folder that does not exist (taken away since, or guessed on the
# first run): no error box, the dialog on its nearest parent that exists, or
# on the process's current folder when the drive is missing too (C: has
# none set, so its root); OK stores it.
cases="$(native "$game")\\gone\\deeper|$(native "$game")
C:\\no such folder\\game|C:\\
Q:\\no such drive\\game|$(native "$work")"
while IFS='|' read -r missing fallback; do
  store "$missing"
  start /c
  wait_shown
  xdotool search --onlyvisible --name '^morvane$' >/dev/null 2>&1 && fail "an error box for '$missing'"
  click_ok
  finish
  [ "$(stored)" = "$fallback" ] || fail "for '$missing' the list fell back to '$(stored)', not '$fallback'"
done <<<"$cases"

# The character. A folder whose archive holds two characters (see
# make_fixture_gob): ky.3do with kyfall.key and kylate.key, st.3do with
# stfall.key.
cast="$work/cast"
mkdir -p "$cast/Resource"
"${runner[@]}" "$make_gob" "$(native "$cast/Resource/Res2.gob")" --character --second-character >/dev/null 2>&1 ||
  fail "make_fixture_gob exited with $?"
# The cast's lists and the check boxes as the dialog shows them now.
look() {
  local dump
  dump=$(probe dump Configuration)
  characters=$(grep '^control class=ListBox .* left=291 top=31 ' <<<"$dump") || fail "no character list: $dump"
  animations=$(grep '^control class=ListBox .* left=291 top=160 ' <<<"$dump") || fail "no animation list: $dump"
  tour=$(grep '^control class=Button text="Tour the whole cast"' <<<"$dump" | field checked)
  smooth=$(grep '^control class=Button text="Smooth motion"' <<<"$dump" | field checked)
}
items() { sed -n 's/.* items=//p' <<<"$1"; }
chosen() { items "$1" | tr '|' '\n' | sed -n "$(($(field selected <<<"$1") + 1))p"; }
click_character() { click 330 $((31 + 2 + 6)); }  # the first item of the character list
click_tour() { click 298 284; }
click_smooth() { click 493 284; }

# Nothing stored: the default pair is selected, the tour and smooth motion
# are off. Another character lists its own animations, and OK stores it, the
# animation selected, the tour and smooth motion.
store "$(native "$cast")"
start /c
wait_shown
look
[ "$(items "$characters")" = '3do\ky.3do|3do\st.3do' ] || fail "characters: $characters"
[ "$(chosen "$characters")" = '3do\ky.3do' ] || fail "the default character is not selected: $characters"
[ "$(chosen "$animations")" = '3do\key\kyfall.key' ] || fail "the default animation is not selected: $animations"
[ "$(items "$animations" | tr '|' '\n' | sort | paste -sd ' ')" = '3do\key\kyfall.key 3do\key\kylate.key' ] ||
  fail "ky's animations: $animations"
[ "$tour" = 0 ] && [ "$smooth" = 0 ] || fail "tour=$tour smooth=$smooth with nothing stored"
# The preview plays the pair selected: the character drawn in its box
# (157 x 118 at 486,31 of the client area, which is the X window's).
# preview_lit LEAST MOST: the box has between LEAST and MOST lit pixels.
box=$((157 * 118))
preview_lit() {
  screenshot "$work/dialog.png" "$window" &&
    convert "$work/dialog.png" -crop 157x118+486+31 +repage "$work/preview.png" &&
    lit=$(lit_pixels "$work/preview.png") && [ "$lit" -ge "$1" ] && [ "$lit" -le "$2" ]
}
preview_drawn() { preview_lit 100 "$box"; }
lit=0
poll 60 preview_drawn || fail "no character in the preview: $lit lit pixels"
click_character
xdotool key --clearmodifiers Down
click_tour
click_smooth
look
[ "$(chosen "$characters")" = '3do\st.3do' ] || fail "the second character is not selected: $characters"
[ "$(items "$animations")" = '3do\key\stfall.key' ] && [ "$(chosen "$animations")" = '3do\key\stfall.key' ] ||
  fail "st's animations: $animations"
[ "$tour" = 1 ] && [ "$smooth" = 1 ] || fail "after a click each: tour=$tour smooth=$smooth"
click_ok
finish
[ "$(stored)" = "$(native "$cast")" ] || fail "after OK the stored folder is '$(stored)'"
[ "$(value CHARACTER)" = '3do\st.3do' ] && [ "$(value ANIMATION)" = '3do\key\stfall.key' ] &&
  [ "$(value TOUR)" = 1 ] && [ "$(value SMOOTH)" = 1 ] ||
  fail "after OK: '$(value CHARACTER)' '$(value ANIMATION)' '$(value TOUR)' '$(value SMOOTH)'"

# The stored pair, tour and smooth motion are shown; another character, both
# boxes turned off and another folder (the cast's Resource, which has none)
# change nothing stored when Cancel follows.
start /c
wait_shown
look
[ "$(chosen "$characters")" = '3do\st.3do' ] && [ "$(chosen "$animations")" = '3do\key\stfall.key' ] &&
  [ "$tour" = 1 ] && [ "$smooth" = 1 ] ||
  fail "the stored choice is not shown: $characters $animations tour=$tour smooth=$smooth"
click_character
click_tour
click_smooth
look
[ "$(chosen "$characters")" = '3do\ky.3do' ] && [ "$(chosen "$animations")" != '3do\key\stfall.key' ] &&
  [ "$tour" = 0 ] && [ "$smooth" = 0 ] || fail "after the clicks: $characters $animations tour=$tour smooth=$smooth"
double_click_item "$(($(tr -cd / <<<"$cast" | wc -c) + 1))"
look
[ -z "$(items "$characters")" ] && [ -z "$(items "$animations")" ] || fail "another folder's cast: $characters $animations"
click_cancel
finish
[ "$(stored)" = "$(native "$cast")" ] && [ "$(value CHARACTER)" = '3do\st.3do' ] &&
  [ "$(value ANIMATION)" = '3do\key\stfall.key' ] && [ "$(value TOUR)" = 1 ] && [ "$(value SMOOTH)" = 1 ] ||
  fail "after Cancel: '$(stored)' '$(value CHARACTER)' '$(value ANIMATION)' '$(value TOUR)' '$(value SMOOTH)'"

# The scene. A folder with two loose levels (the index lists a loose level
# by its file's name; what is inside is the saver's to read).
levels="$work/levels"
mkdir -p "$levels/Episode/jkl"
printf 'x' >"$levels/Episode/jkl/alpha.jkl"
printf 'x' >"$levels/Episode/jkl/beta.jkl"
beta="$(native "$levels")\\Episode\\jkl\\beta.jkl"
# The scene's group as the dialog shows it now: the radio button ticked, the
# levels' list, the check box and the first and last lines describing the level.
look_scene() {
  local dump
  dump=$(probe dump Configuration)
  scene=$(grep -E '^control class=Button text="(The character|One level|Every level in turn)" .* checked=1' <<<"$dump" |
    sed -n 's/.* text="\([^"]*\)".*/\1/p' | paste -sd '+')
  levels_list=$(grep '^control class=ListBox .* left=668 top=89 ' <<<"$dump") || fail "no level list: $dump"
  in_level=$(grep '^control class=Button text="A character in the level"' <<<"$dump" | field checked)
  level_name=$(grep '^control class=Static .* left=668 top=218 ' <<<"$dump" | sed -n 's/.* text="\(.*\)" left=.*/\1/p')
  level_member=$(grep '^control class=Static .* left=668 top=248 ' <<<"$dump" | sed -n 's/.* text="\(.*\)" left=.*/\1/p')
}
click_scene() { click 675 $((16 + 18 * $1 + 8)); }  # the radio buttons from 0, 18 pixels apart
click_level() { click 720 $((89 + 2 + 6)); }        # the first item of the level list
click_in_level() { click 675 284; }

# Nothing stored: the character is the scene, no level is chosen (the first
# one would be flown through), no character in a level. One level, the
# second, and a character in it: OK stores them.
store "$(native "$levels")"
start /c
wait_shown
look_scene
[ "$(items "$levels_list")" = 'alpha|beta' ] || fail "levels: $levels_list"
[ "$(field selected <<<"$levels_list")" = -1 ] || fail "a level is selected with none stored: $levels_list"
[ "$scene" = 'The character' ] && [ "$in_level" = 0 ] || fail "with nothing stored: scene=$scene in_level=$in_level"
[ "$level_name" = 'None chosen: the first level' ] || fail "the level described: '$level_name'"
click_scene 1
click_level
xdotool key --clearmodifiers Down
click_in_level
look_scene
[ "$scene" = 'One level' ] && [ "$(chosen "$levels_list")" = beta ] && [ "$in_level" = 1 ] ||
  fail "after the clicks: scene=$scene $levels_list in_level=$in_level"
[ "$level_name" = beta ] && [ "$level_member" = 'File: beta.jkl' ] ||
  fail "the level described: '$level_name' '$level_member'"
click_ok
finish
[ "$(value SCENE)" = level ] && [ "$(value LEVEL)" = "$beta" ] && [ "$(value LEVEL_CHARACTER)" = 1 ] ||
  fail "after OK: '$(value SCENE)' '$(value LEVEL)' '$(value LEVEL_CHARACTER)'"

# The stored scene is shown; every level in turn, another level and no
# character change nothing stored when Cancel follows.
start /c
wait_shown
look_scene
[ "$scene" = 'One level' ] && [ "$(chosen "$levels_list")" = beta ] && [ "$in_level" = 1 ] ||
  fail "the stored scene is not shown: scene=$scene $levels_list in_level=$in_level"
click_scene 2
click_level
click_in_level
look_scene
[ "$scene" = 'Every level in turn' ] && [ "$(chosen "$levels_list")" = alpha ] && [ "$in_level" = 0 ] ||
  fail "after the clicks: scene=$scene $levels_list in_level=$in_level"
click_cancel
finish
[ "$(value SCENE)" = level ] && [ "$(value LEVEL)" = "$beta" ] && [ "$(value LEVEL_CHARACTER)" = 1 ] ||
  fail "after Cancel: '$(value SCENE)' '$(value LEVEL)' '$(value LEVEL_CHARACTER)'"

# The preview of a level. A folder with a character and an archive of two
# levels (see make_fixture_gob): plain boxes, flat grey, which fill the
# preview once picked; and one that cannot be read, which leaves it black
# without an error box. The character ticked plays the pair again.
flight="$work/flight"
mkdir -p "$flight/Resource" "$flight/Episode"
"${runner[@]}" "$make_gob" "$(native "$flight/Resource/Res2.gob")" --character >/dev/null 2>&1 &&
  "${runner[@]}" "$make_gob" "$(native "$flight/Episode/boxes.gob")" --level >/dev/null 2>&1 ||
  fail "make_fixture_gob exited with $?"
store "$(native "$flight")"
start /c
wait_shown
look_scene
[ "$(items "$levels_list")" = 'boxes|broken' ] || fail "levels: $levels_list"
poll 60 preview_lit 100 $((box / 4)) || fail "no character in the preview: $lit lit pixels"
click_level
poll 60 preview_lit $((box * 3 / 4)) "$box" || fail "the level picked is not in the preview: $lit lit pixels"
xdotool key --clearmodifiers Down
poll 60 preview_lit 0 0 || fail "the level that cannot be read is not black: $lit lit pixels"
xdotool search --onlyvisible --name '^morvane$' >/dev/null 2>&1 && fail "an error box for the broken level"
click_scene 0
poll 60 preview_lit 100 $((box / 4)) || fail "the character is not back in the preview: $lit lit pixels"
click_cancel
finish

# A folder whose name an English Windows' ANSI code page cannot spell: the
# list shows it by its name (the probe prints UTF-8, as this script is
# written), enters the folder inside it, and OK stores that as it is.
wide="$work/Игры"
mkdir -p "$wide/Jedi Knight"
store "$(native "$wide")"
start /c
wait_shown
folders=$(probe dump Configuration | grep '^control class=ListBox .* left=15 top=195 ') || fail "no folder list"
[ "$(items "$folders")" = "Z:\\|tmp|${work##*/}|Игры|Jedi Knight" ] || fail "the folder list: $folders"
double_click_item "$(($(tr -cd / <<<"$wide" | wc -c) + 1))"
click_ok
finish
[ "$(stored)" = "$(native "$wide/Jedi Knight")" ] || fail "after OK the stored folder is '$(stored)'"

echo "configuration dialog end to end: 1 passed, 0 failed"
