# A virtual X display (Xvfb) of the caller's own. Sourced by sh and bash
# scripts alike (cmake/wine-run.sh is sh), so plain POSIX sh.
#
# The server picks its display number itself (-displayfd): it takes the
# first free one, atomically, and writes it once it accepts connections. So
# no number is guessed from lock files, two test runs at once never race for
# one, and no display that someone else started is ever touched.
#
# It never resets (-noreset): by default an X server starts itself again
# when its last client leaves, and a program that connects in that moment
# (the next one a test starts, right after the last ended) is refused.
#
#   morvane_xvfb_start [WIDTHxHEIGHT]   sets MORVANE_XVFB_DISPLAY (":N") and MORVANE_XVFB_PID
#   morvane_xvfb_stop                   stops it again (nothing when none was started)
#   morvane_xvfb_wait_unused SECONDS    waits until no process has it as DISPLAY
#   morvane_xvfb_run WIDTHxHEIGHT COMMAND...
#                                       runs COMMAND on one of its own; COMMAND's exit status

morvane_xvfb_start() {
  _morvane_xvfb_dir=$(mktemp -d "${TMPDIR:-/tmp}/morvane-xvfb.XXXXXX") || return 1
  # Made here: the background job opens it in its own time.
  : >"$_morvane_xvfb_dir/display"
  Xvfb -displayfd 3 -screen 0 "${1:-1024x768}x24" -nolisten tcp -noreset \
    3>"$_morvane_xvfb_dir/display" >/dev/null 2>"$_morvane_xvfb_dir/log" &
  MORVANE_XVFB_PID=$!
  _morvane_xvfb_tries=0
  # The number comes as one line once the server is ready; 20 s for a
  # loaded machine.
  while [ "$(wc -l <"$_morvane_xvfb_dir/display")" -lt 1 ]; do
    if ! kill -0 "$MORVANE_XVFB_PID" 2>/dev/null || [ "$_morvane_xvfb_tries" -ge 200 ]; then
      echo "Xvfb did not start: $(cat "$_morvane_xvfb_dir/log")" >&2
      kill "$MORVANE_XVFB_PID" 2>/dev/null || :
      rm -rf "$_morvane_xvfb_dir"
      MORVANE_XVFB_PID=
      return 1
    fi
    _morvane_xvfb_tries=$((_morvane_xvfb_tries + 1))
    sleep 0.1
  done
  MORVANE_XVFB_DISPLAY=":$(head -n 1 "$_morvane_xvfb_dir/display")"
  rm -rf "$_morvane_xvfb_dir"
  case $MORVANE_XVFB_DISPLAY in
    :|:*[!0-9]*) echo "Xvfb gave no display number" >&2; morvane_xvfb_stop; return 1 ;;
  esac
}

morvane_xvfb_stop() {
  if [ -n "${MORVANE_XVFB_PID:-}" ]; then
    kill "$MORVANE_XVFB_PID" 2>/dev/null || :
    wait "$MORVANE_XVFB_PID" 2>/dev/null || :
    MORVANE_XVFB_PID=
  fi
  return 0
}

# Wine's own processes (its desktop, explorer.exe, and its services) outlive
# the programs that started them by a moment, and take their display from
# the first program. Stopping the display under them makes them die of a lost
# X connection while the next program may already count on them, so a
# display lent to Wine is stopped only once no process of ours has it as
# DISPLAY (or after SECONDS, when another run keeps Wine up).
morvane_xvfb_wait_unused() {
  _morvane_xvfb_tries=0
  while morvane_xvfb_in_use; do
    [ "$_morvane_xvfb_tries" -lt $(($1 * 10)) ] || return 1
    _morvane_xvfb_tries=$((_morvane_xvfb_tries + 1))
    sleep 0.1
  done
}
# True while a process other than a wineserver (which opens no display) was
# started with the display as DISPLAY; grep itself is started without it.
morvane_xvfb_in_use() {
  for _morvane_xvfb_env in $(env -u DISPLAY grep -lsxzF "DISPLAY=$MORVANE_XVFB_DISPLAY" /proc/[0-9]*/environ); do
    case $(cat "${_morvane_xvfb_env%/environ}/comm" 2>/dev/null) in
      wineserver*|'') ;;
      *) return 0 ;;
    esac
  done
  return 1
}

# For a script that only runs one command on the display: started before it,
# stopped after it (and when the script is stopped).
morvane_xvfb_run() {
  morvane_xvfb_start "$1" || return 1
  shift
  trap morvane_xvfb_stop EXIT
  trap 'exit 143' TERM
  trap 'exit 130' INT
  _morvane_xvfb_status=0
  DISPLAY=$MORVANE_XVFB_DISPLAY "$@" || _morvane_xvfb_status=$?
  morvane_xvfb_wait_unused 10 || :
  morvane_xvfb_stop
  return "$_morvane_xvfb_status"
}
