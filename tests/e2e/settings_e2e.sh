#!/usr/bin/env bash
# The stored game folder through the real program and the real store: a
# first run in any mode writes the default back, a stored folder is read and
# written back unchanged, and the paths the saver uses follow from it. A
# store an older build left (JK_DIR alone) gains no other value; smooth
# motion stored beside it is read and kept.
#
# usage: settings_e2e.sh windows|posix PROGRAM [RUNNER...]
#   windows: PROGRAM is morvane.scr, RUNNER the Wine runner; the registry is checked
#   posix:   PROGRAM is morvane; the settings file under a temporary XDG_CONFIG_HOME is checked
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_args kind program -- "$@"
make_work
fail_details() { cat "$work/out.txt" 2>/dev/null; }

if [ "$kind" = windows ]; then
  use_wine_display  # as every Wine program, though these modes show nothing
  run() { "${runner[@]}" "$program" "$@" >"$work/out.txt" 2>&1; }
  names() { reg query "$saver_key" 2>/dev/null | tr -d '\r' | awk '$2 ~ /^REG_/ { print $1 }'; }
  value() { reg query "$saver_key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_SZ *//p"; }
  set_value() { reg add "$saver_key" /v "$1" /t REG_SZ /d "$2" /f >/dev/null; }
else
  # The real store, in a settings file of the test's own; a home of its own
  # too, so that a Steam of the machine's is not where the first run looks.
  export XDG_CONFIG_HOME="$work/config" HOME="$work/home"
  file="$XDG_CONFIG_HOME/morvane/settings.ini"
  stored() { sed -n 's/^JK_DIR=//p' "$file" 2>/dev/null; }
  forget() { rm -rf "$XDG_CONFIG_HOME/morvane"; }
  store() { mkdir -p "$XDG_CONFIG_HOME/morvane"; printf 'JK_DIR=%s\n' "$1" > "$file"; }
  run() { "$program" "$@" >"$work/out.txt" 2>&1; }
  names() { grep -v '^#' "$file" | sed 's/=.*//'; }
  value() { sed -n "s/^$1=//p" "$file"; }
  set_value() { printf '%s=%s\n' "$1" "$2" >>"$file"; }
fi

# First run, nothing stored: even a preview that shows nothing writes the default.
for args in "/p 1" "/a 1"; do
  forget
  # shellcheck disable=SC2086
  run $args || fail "$args exited with $?"
  [ "$(stored)" = 'C:\Games\Jedi Knight' ] || fail "after $args the stored folder is '$(stored)'"
done

# A stored folder is read at start and written back unchanged.
store 'D:\JK'
run /p 1 || fail "/p 1 with a stored folder exited with $?"
[ "$(stored)" = 'D:\JK' ] || fail "the stored folder became '$(stored)'"
[ "$(names)" = JK_DIR ] || fail "the store gained values: $(names | paste -sd ' ')"

set_value SMOOTH 1
run /p 1 || fail "/p 1 with smooth motion stored exited with $?"
[ "$(value SMOOTH)" = 1 ] || fail "smooth motion stored became '$(value SMOOTH)'"

if [ "$kind" = posix ]; then
  run /c || fail "/c exited with $?"
  grep -qF 'model:       D:\JK\Resource\Res2.gob>3do\ky.3do' "$work/out.txt" ||
    fail "the model path does not follow the stored folder: $(cat "$work/out.txt")"
  grep -qx '  smooth: *on' "$work/out.txt" || fail "smooth motion is not shown on: $(cat "$work/out.txt")"
fi
forget
echo "settings end to end: 1 passed, 0 failed"
