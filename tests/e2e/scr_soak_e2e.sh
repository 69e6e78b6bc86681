#!/usr/bin/env bash
# The Windows screen saver left running under Wine on the demo game folder
# for a while (two minutes by default), then ended with a key: it must still
# be running, still drawing, end at the key, and hold no more memory at the
# end than once it had settled after its first seconds.
#
# usage: scr_soak_e2e.sh SCR DEMO_FOLDER RUNNER...   (MORVANE_SCR_SOAK_SECONDS: how long)
set -euo pipefail
program=$1 demo=$2
shift 2
runner=("$@")
seconds=${MORVANE_SCR_SOAK_SECONDS:-120}
settle=15

fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

native() { printf 'Z:%s' "${1//\//\\}"; }
"${runner[@]}" reg add 'HKCU\Software\Quorvex\Screen Saver' /v JK_DIR /t REG_SZ /d "$(native "$demo")" /f >/dev/null

# Wine's loader becomes the Windows program's process.
resident() { sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$pid/status"; }
lit() { import -window root -depth 8 "rgb:$work/shot.rgb"; tr -d '\0' < "$work/shot.rgb" | wc -c; }

"${runner[@]}" "$program" /s > "$work/out.txt" 2>&1 &
pid=$!
sleep "$settle"
kill -0 "$pid" 2>/dev/null || fail "ended within $settle s: $(cat "$work/out.txt")"
start=$(resident)
sleep $((seconds - settle))
kill -0 "$pid" 2>/dev/null || fail "ended within $seconds s: $(cat "$work/out.txt")"
end=$(resident)
[ "$(lit)" -gt 1000 ] || fail "nothing on the screen after $seconds s"
xdotool key space
for i in $(seq 1 200); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "still running 20 s after the key"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "exited with $status"
echo "scr soak: resident $start kB after $settle s, $end kB after $seconds s"
# A few MB of slack: Wine and the GL driver settle their caches for longer
# than the first seconds; a leak a frame (ten a second) would be far more.
[ "$end" -le $((start + 4096)) ] || fail "memory grew from $start kB to $end kB"
echo "scr soak end to end: 1 passed, 0 failed"
