# Processes the scripts need: a virtual X display for the Wine programs and a
# Wine prefix of the project's own with a wineserver kept running. Sourced by
# the scripts; the processes it starts are stopped when the calling script
# exits, the last started first (Wine before its display).

: "${MORVANE_ROOT:=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
export WINEPREFIX="${WINEPREFIX:-$MORVANE_ROOT/build/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko installer dialogs: our programs need neither.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
# shellcheck source=xvfb.sh
source "$MORVANE_ROOT/scripts/lib/xvfb.sh"

_morvane_cleanup=()
_morvane_run_cleanup() {
  local i
  for ((i = ${#_morvane_cleanup[@]} - 1; i >= 0; i--)); do eval "${_morvane_cleanup[i]}" || true; done
}
trap _morvane_run_cleanup EXIT

wine64_loader() {
  local loader
  for loader in wine64 /usr/lib/wine/wine64 /usr/lib64/wine/wine64; do
    if command -v "$loader" >/dev/null 2>&1; then echo "$loader"; return 0; fi
  done
  return 1
}

# Starts the Wine display: an Xvfb of our own (never the DISPLAY the script
# was started with) for every Wine program of the run, handed down in
# MORVANE_WINE_DISPLAY, which cmake/wine-run.sh and the end-to-end tests
# read. One display for all of them: Wine keeps the screen's size, the
# window in front and where keys go in its server, for all displays at once,
# so a Wine program on a display other than the one Wine's desktop started
# on gets that display's screen size and loses its keys.
start_wine_display() {
  morvane_xvfb_start 1024x768 || return 1
  _morvane_cleanup+=("morvane_xvfb_wait_unused 5; kill $MORVANE_XVFB_PID 2>/dev/null")
  export MORVANE_WINE_DISPLAY=$MORVANE_XVFB_DISPLAY
}

# Creates the prefix once (a prefix must be made after both Wine halves are
# installed) and keeps one wineserver up for the whole run, its programs on
# the Wine display (started here unless the script chose one).
start_wine() {
  [ -n "${MORVANE_WINE_DISPLAY:-}" ] || start_wine_display
  local loader
  loader=$(wine64_loader)
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "runtime: creating the Wine prefix $WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    DISPLAY=$MORVANE_WINE_DISPLAY "$loader" wineboot -i >/dev/null 2>&1
    wineserver -w
  fi
  wineserver -p || true  # one already running (an earlier run, ended abruptly) serves as well
  _morvane_cleanup+=("wineserver -k")
  # Start Wine's own services now, detached from our output: started by the
  # first test program they would inherit CTest's output pipe and, kept alive
  # by the persistent server, make CTest wait for it to close forever.
  DISPLAY=$MORVANE_WINE_DISPLAY "$loader" cmd /c exit </dev/null >/dev/null 2>&1
}

# True when this machine can start a 32-bit Windows program.
can_run_32bit_windows() {
  [ -x /usr/lib/wine/wine ] && /usr/lib/wine/wine --version >/dev/null 2>&1
}
