#!/usr/bin/env bash
# The Windows screen saver left running under Wine on the demo game folder
# for a while (two minutes by default), then ended with a key: it must still
# be running, still drawing, end at the key, and hold no more memory at the
# end than once it had settled after its first seconds.
#
# usage: scr_soak_e2e.sh SCR DEMO_FOLDER RUNNER...   (MORVANE_SCR_SOAK_SECONDS: how long)
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_args program demo -- "$@"
seconds=${MORVANE_SCR_SOAK_SECONDS:-120}
settle=15
make_work
use_wine_display
fail_details() { cat "$work/out.txt" 2>/dev/null; }
store "$(native "$demo")"

# Wine's loader becomes the Windows program's process.
resident() { sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$pid/status"; }

spawn "${runner[@]}" "$program" /s >"$work/out.txt" 2>&1
wait_drawn 60 1000
# The soak's time runs from the first frame: the memory it holds once it
# has settled, and at the end.
sleep "$settle"
running || fail "ended within $settle s of its first frame"
start=$(resident)
sleep $((seconds - settle))
running || fail "ended within $seconds s"
end=$(resident)
screenshot "$work/end.png"
[ "$(lit_pixels "$work/end.png")" -gt 1000 ] || fail "nothing on the screen after $seconds s"
xdotool key space
ended_within 20 "after the key" || fail "exited with $?"
echo "scr soak: resident $start kB after $settle s, $end kB after $seconds s"
# A few MB of slack: Wine and the GL driver settle their caches for longer
# than the first seconds; a leak a frame (ten a second) would be far more.
[ "$end" -le $((start + 4096)) ] || fail "memory grew from $start kB to $end kB"
echo "scr soak end to end: 1 passed, 0 failed"
