# Processes the tests need: a virtual X display and a Wine prefix of the
# project's own with a wineserver kept running. Sourced by the scripts; the
# processes it starts are stopped when the calling script exits.

: "${MORVANE_ROOT:=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
export WINEPREFIX="${WINEPREFIX:-$MORVANE_ROOT/build/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko installer dialogs: our programs need neither.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

_morvane_cleanup=()
_morvane_run_cleanup() {
  local step
  for step in "${_morvane_cleanup[@]}"; do eval "$step" || true; done
}
trap _morvane_run_cleanup EXIT

wine64_loader() {
  local loader
  for loader in wine64 /usr/lib/wine/wine64 /usr/lib64/wine/wine64; do
    if command -v "$loader" >/dev/null 2>&1; then echo "$loader"; return 0; fi
  done
  return 1
}

# Starts Xvfb on the first free display number unless DISPLAY already works.
start_xvfb() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then return 0; fi
  local n
  for n in $(seq 90 120); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then break; fi
  done
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  local pid=$!
  _morvane_cleanup+=("kill $pid 2>/dev/null")
  export DISPLAY=":$n"
  local i
  for i in $(seq 1 50); do
    if [ -e "/tmp/.X11-unix/X$n" ]; then return 0; fi
    sleep 0.1
  done
  echo "runtime: Xvfb did not start on :$n" >&2
  return 1
}

# Creates the prefix once (a prefix must be made after both Wine halves are
# installed) and keeps one wineserver up for the whole run.
start_wine() {
  local loader
  loader=$(wine64_loader)
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "runtime: creating the Wine prefix $WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    "$loader" wineboot -i >/dev/null 2>&1
    wineserver -w
  fi
  wineserver -p
  _morvane_cleanup+=("wineserver -k")
  # Start Wine's own services now, detached from our output: started by the
  # first test program they would inherit CTest's output pipe and, kept alive
  # by the persistent server, make CTest wait for it to close forever.
  "$loader" cmd /c exit </dev/null >/dev/null 2>&1
}

# True when this machine can start a 32-bit Windows program.
can_run_32bit_windows() {
  [ -x /usr/lib/wine/wine ] && /usr/lib/wine/wine --version >/dev/null 2>&1
}
