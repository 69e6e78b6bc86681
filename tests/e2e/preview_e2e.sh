#!/usr/bin/env bash
# The preview in Windows' Screen Saver Settings, played by preview_host: the
# saver run as "/p HWND" draws the demo character, textured, inside the
# host's small window and nowhere else, and ends within two seconds of that
# window going, the stored folder written back as it was. Without the game
# it shows no error box: the preview stays black, and still ends with its
# window. A handle that names no window ends it at once (saver_e2e).
#
# usage: preview_e2e.sh SCR PREVIEW_HOST DEMO_FOLDER RUNNER...
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_args program host demo -- "$@"
make_work
use_wine_display
fail_details() { cat "$work/host.txt" "$work/host.err" 2>/dev/null; }

# The host's report so far.
said() { tr -d '\r' <"$work/host.txt" | grep -q "^$1"; }
# Starts the host with the saver in a 152 x 112 box (the size of the
# settings' own) and waits for the saver's window inside it.
start_preview() {
  rm -f "$work/stop"
  spawn "${runner[@]}" "$host" 152 112 "$(native "$work/stop")" "$(native "$program")" /p '{window}' \
    >"$work/host.txt" 2>"$work/host.err"
  wait_until 30 "the saver's window in the box" said child=1
  wait_window "Preview host" 10
}
# Takes the box away and checks how soon the saver ended.
stop_preview() {
  touch "$work/stop"
  ended_within 30 "the host" || fail "the saver did not end after its window went"
  local ms
  ms=$(tr -d '\r' <"$work/host.txt" | sed -n 's/^ended_ms=\([0-9-]*\) .*/\1/p')
  [ -n "$ms" ] && [ "$ms" -ge 0 ] && [ "$ms" -le 2000 ] || fail "ended $ms ms after its window went"
  echo "ended ${ms} ms after its window went"
}
colours() { convert "$1" -unique-colors -format '%w' info:; }

store "$(native "$demo")"
start_preview
wait_drawn 30 200 "$window"
[ "$(colours "$work/drawn.png")" -ge 8 ] || fail "the character is not textured: $(colours "$work/drawn.png") colours"
# The rest of the screen stays as it was: only the box is the saver's.
xdotool search --onlyvisible --name '^Screen$' >/dev/null 2>&1 && fail "a full-screen window showed"
stop_preview
[ "$(stored)" = "$(native "$demo")" ] || fail "the stored folder became '$(stored)'"

# No game: no error box over the settings, a black box, and the same end.
store "$(native "$work/no game here")"
start_preview
no_box() { ! xdotool search --onlyvisible --name '^morvane$' >/dev/null 2>&1; }
# A second of ticks and paints, each of which would have shown the box.
for _ in $(seq 10); do
  no_box || fail "an error box showed"
  sleep 0.1
done
screenshot "$work/black.png" "$window"
[ "$(lit_pixels "$work/black.png")" = 0 ] || fail "the box without the game is not black"
stop_preview

echo "preview end to end: 1 passed, 0 failed"
