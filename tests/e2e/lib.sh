# shellcheck shell=bash
# What the end-to-end scripts share, sourced first by each: the strict mode,
# the script's arguments, the failure report, cleanup at exit, the X display
# a script drives, programs started in the background and waited for,
# screenshots, the demo's three characters told apart on them, the game's look
# told from the flat one, and the Windows side (paths as Wine sees them, the
# stored setting in the registry).
#
# A script starts:
#   source "$(dirname "$0")/lib.sh"
#   e2e_args kind program demo@ -- "$@"
#
# No script uses the display it was started with: DISPLAY is dropped here,
# and a script that shows windows takes a display of the test run's own
# (use_own_display, use_wine_display). A test never draws on, types into or
# takes pictures of the desktop of whoever runs the tests.

set -euo pipefail
_e2e_lib=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../../scripts/lib/xvfb.sh
source "$_e2e_lib/../../scripts/lib/xvfb.sh"
unset DISPLAY

# What the functions below set: the work folder, the program started last,
# the window found last, the lit pixels of the last screenshot, and which of
# the demo's characters it showed and why.
work='' pid='' window='' lit=0 seen='' counts=''

# --- failing and cleaning up -------------------------------------------------------

# Ends the script with the reason; a script defines fail_details to add what
# it knows (the programs' output, say).
fail() {
  echo "FAIL: $*" >&2
  if declare -F fail_details >/dev/null; then fail_details >&2 || true; fi
  exit 1
}

# e2e_args NAME... -- ARGUMENT...: the script's arguments, each NAME in turn
# set to the next one (NAME@: made absolute, for a script that changes
# folder), and those left over the array $runner: the Wine runner that
# starts the Windows programs, empty for a native program.
runner=()
e2e_args() {
  local _e2e_names=() _e2e_name _e2e_value
  while [ "$1" != -- ]; do _e2e_names+=("$1"); shift; done
  shift
  [ $# -ge ${#_e2e_names[@]} ] || fail "usage: $(basename "$0") ${_e2e_names[*]%@} [RUNNER...]"
  for _e2e_name in "${_e2e_names[@]}"; do
    _e2e_value=$1
    if [[ $_e2e_name == *@ ]]; then _e2e_value=$(realpath "$1") || exit 1; fi
    printf -v "${_e2e_name%@}" '%s' "$_e2e_value"
    shift
  done
  runner=("$@")
}
# need_demo: fails unless $demo holds the archive the build packs.
need_demo() {
  [ -f "$demo/Resource/Res2.gob" ] || fail "no $demo/Resource/Res2.gob: the build packs it (target morvane_demo)"
}

# at_exit COMMAND: run at exit, the last registered first, after the
# programs still running are stopped.
_e2e_at_exit=()
at_exit() { _e2e_at_exit+=("$1"); }
_e2e_spawned=()
_e2e_exit() {
  local p i
  for p in "${_e2e_spawned[@]}"; do kill "$p" 2>/dev/null || true; done
  _e2e_end_windows_programs
  for ((i = ${#_e2e_at_exit[@]} - 1; i >= 0; i--)); do eval "${_e2e_at_exit[i]}" || true; done
}
trap _e2e_exit EXIT

# Every program the script starts carries this mark in its environment, and
# so does every program those start in turn (Wine hands a process's
# environment down to the ones it creates). A Windows program started by
# another (the dialog that a probe starts, say) is no child of the script,
# and a Wine program left running after its test takes the keys, the window
# in front and the screen of the tests that follow in the same Wine: at exit
# the script ends every Windows program of its own that is still running,
# and only those. Wine's own programs (under C:\windows: its desktop
# process, say, which the first program to need it starts) are left alone.
export MORVANE_E2E_MARK="$$.${EPOCHREALTIME/[.,]/}"
# The process ids of the Windows programs still running with this script's mark.
_e2e_marked_windows_programs() {
  local p command
  for p in /proc/[0-9]*; do
    grep -qzxF "MORVANE_E2E_MARK=$MORVANE_E2E_MARK" "$p/environ" 2>/dev/null || continue
    command=''
    IFS= read -r -d '' command <"$p/cmdline" 2>/dev/null || [ -n "$command" ] || continue
    # Started by its path, Unix's or Windows': ours end in .exe or .scr.
    [[ ${command,,} == *.exe || ${command,,} == *.scr ]] || continue
    [[ ${command,,} == c:\\windows\\* ]] && continue
    echo "${p#/proc/}"
  done
}
_e2e_end_windows_programs() {
  local left
  left=$(_e2e_marked_windows_programs)
  [ -n "$left" ] || return 0
  echo "ending what the test left running: $(for p in $left; do tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null; echo; done)" >&2
  # shellcheck disable=SC2086
  kill $left 2>/dev/null || true
  poll 10 _e2e_none_marked || true
}
_e2e_none_marked() { [ -z "$(_e2e_marked_windows_programs)" ]; }

# make_work [TEMPLATE]: $work, a new folder for the script's files (mktemp
# -d TEMPLATE), removed at exit.
make_work() {
  work=$(mktemp -d "$@")
  at_exit 'rm -rf "$work"'
}

# --- displays ----------------------------------------------------------------------

# A display of the script's own (an Xvfb, WIDTHxHEIGHT, 1024x768 by
# default), stopped at exit: what the script shows and types reaches no one
# else's windows.
use_own_display() {
  morvane_xvfb_start "${1:-1024x768}" || fail "no virtual display"
  at_exit morvane_xvfb_stop
  export DISPLAY=$MORVANE_XVFB_DISPLAY
}

# The display of the test run's Wine programs: the one scripts/test.sh
# started and hands down in MORVANE_WINE_DISPLAY, which cmake/wine-run.sh
# gives every Windows program. All Wine programs of a run share it, as Wine
# keeps the screen's size, the window in front and where keys go in its
# server, for all displays at once: a program on a display of its own gets
# the screen size of the display Wine's desktop started on, and the keys
# typed on its display go to the window in front on another. Run on its own
# (not from scripts/test.sh) the script starts one, hands it to its Wine
# programs the same way, and stops it once Wine's own processes have left it.
use_wine_display() {
  if [ -z "${MORVANE_WINE_DISPLAY:-}" ]; then
    use_own_display 1024x768
    at_exit 'morvane_xvfb_wait_unused 10 || true'
    export MORVANE_WINE_DISPLAY=$DISPLAY
  fi
  export DISPLAY=$MORVANE_WINE_DISPLAY
}

# --- programs in the background ------------------------------------------------------

# spawn COMMAND...: starts COMMAND in the background (its output goes where
# the call is redirected); $pid is its process id. Stopped at exit if it is
# still running.
spawn() {
  "$@" &
  pid=$!
  _e2e_spawned+=("$pid")
}
running() { kill -0 "$pid" 2>/dev/null; }

# poll SECONDS COMMAND...: runs COMMAND every tenth of a second until it
# succeeds; false if it has not within SECONDS. COMMAND may fail the script
# itself (when the program it waits on has ended, say).
poll() {
  local seconds=$1
  shift
  local end=$((${EPOCHREALTIME//[!0-9]/} + seconds * 1000000))
  until "$@"; do
    [ "${EPOCHREALTIME//[!0-9]/}" -lt "$end" ] || return 1
    sleep 0.1
  done
}
# wait_until SECONDS WHAT COMMAND...: the same, failing the script after SECONDS.
wait_until() {
  local seconds=$1 what=$2
  shift 2
  poll "$seconds" "$@" || fail "waited $seconds s for $what"
}

# ended_within SECONDS [WHAT]: waits up to SECONDS for the program started
# last to end and returns its exit status; fails if it is still running.
ended_within() {
  local status=0 left=() p
  poll "$1" _e2e_ended || fail "${2:+$2: }still running after $1 s"
  for p in "${_e2e_spawned[@]}"; do [ "$p" = "$pid" ] || left+=("$p"); done
  _e2e_spawned=("${left[@]}")
  wait "$pid" || status=$?
  if _e2e_killed_by_wine "$status"; then
    echo "note: ${2:-the program} ended; Wine killed what was left of its process (status 137)" >&2
    status=0
  fi
  return "$status"
}
# Once a Windows program has ended, Wine's server gives its Unix process a
# second to be gone and then kills it (SIGKILL, status 137). The libraries'
# clean-up on the way out (Mesa's among them) can take longer than that on
# a loaded machine, and a 32-bit program runs emulated on a machine that
# cannot run 32-bit code: such a status says the program had ended, not how.
# Nothing else here kills a Windows program that way.
_e2e_killed_by_wine() { [ "$1" -eq 137 ] && [ ${#runner[@]} -gt 0 ]; }
_e2e_ended() { ! running; }

# window_shown NAME: true once a shown window is named exactly NAME (its id
# in $window); fails the script if the program started last has ended.
window_shown() {
  window=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && return 0
  running || fail "ended before a window '$1' was shown"
  return 1
}
# wait_window NAME SECONDS
wait_window() { wait_until "$2" "a window '$1'" window_shown "$1"; }

# --- screenshots -----------------------------------------------------------------------

# screenshot FILE [WINDOW]: the screen (or WINDOW), 8 bits a colour; the
# format by FILE's name or prefix (rgb:FILE for the raw bytes).
screenshot() { import -window "${2:-root}" -depth 8 "$1"; }
# lit_pixels FILE: how many pixels of the picture are not black.
lit_pixels() { convert "$1" -fill white +opaque black -format '%[fx:int(mean*w*h+0.5)]' info:; }
# drawn MIN [WINDOW]: a screenshot now ($work/drawn.png) has at least MIN
# lit pixels; fails the script if the program started last has ended.
drawn() {
  running || fail "ended before it drew anything"
  screenshot "$work/drawn.png" "${2:-root}" 2>/dev/null || return 1
  lit=$(lit_pixels "$work/drawn.png")
  [ "$lit" -ge "$1" ]
}
# wait_drawn SECONDS MIN [WINDOW]: waits for the first frames, MIN lit
# pixels; $lit is the count, the picture $work/drawn.png.
wait_drawn() {
  lit=0
  poll "$1" drawn "$2" "${3:-root}" || fail "waited $1 s for $2 lit pixels; the last screenshot had $lit"
}

# centre_colours FILE: how many colours the middle quarter of a picture has.
centre_colours() {
  convert "$1" -gravity center -crop 50%x50%+0+0 +repage -format '%k' info:
}
# expect_character WHAT [WINDOW [SECONDS]]: waits up to SECONDS (15 by
# default) for the saver's first frames in WINDOW (root by default), then
# checks that the character is there: many lit pixels, and the several
# colours of his textures near the middle.
expect_character() {
  local what=$1 window=${2:-root} seconds=${3:-15} colours
  lit=0
  poll "$seconds" drawn 1500 "$window" || fail "$what: only $lit lit pixels"
  colours=$(centre_colours "$work/drawn.png")
  [ "$colours" -ge 8 ] || fail "$what: only $colours colours near the middle: no textured character"
}

# --- the demo's three characters ------------------------------------------------------

# What a picture shows, by the colours of its lit pixels. The saver draws
# without lighting and samples its textures without filtering, so every lit
# pixel is a colour that one of the characters' materials holds: a colour
# of the palette for the game's two (demo/mat/*.txt), a 16-bit colour of
# its own for the expansion's Fen (demo/mots/mat/fen.txt). Pim is built
# from the palette's blue-grey ramp (64-94: blue a little above green, green
# at most a little above red); Ky has none of it, but has skin, leather and
# trim (red above green above a blue that is not nil) and a tunic whose
# blue has green well above red, none of which Pim has (its yellow stripe
# and red lens have no blue at all, its status light more green than blue).
# Fen is violet (red and blue both well above green) and green (green well
# above both), which neither has but for Pim's status light, a few pixels.
# Greys belong to all and count for none.
# cast_counts FILE: "LIT PIM KY FEN", pixel counts.
cast_counts() {
  convert "$1" -format %c histogram:info:- | awk '
    { line = $0; gsub(/[^0-9]+/, " ", line); split(line, f, " ")
      count = f[1]; r = f[2]; g = f[3]; b = f[4]
      if (r == 0 && g == 0 && b == 0) next
      lit += count
      if (b > g && g >= r && g - r <= 8 && b - g >= 8 && b - g <= 28) pim += count
      else if (r > g && g > b && b > 0 && r - b >= 32) ky += count
      else if (b > g && g > r && g - r >= 16) ky += count
      else if (r - g >= 24 && b - g >= 24) fen += count
      else if (g - r >= 24 && g - b >= 24) fen += count }
    END { print lit + 0, pim + 0, ky + 0, fen + 0 }'
}
# look: a screenshot now; $seen is "nothing" (next to nothing lit), "Pim",
# "Ky", "Fen" or "unclear", and $counts says why.
look() {
  running || fail "the saver ended"
  seen=nothing
  screenshot "$work/now.png" 2>/dev/null || return 0
  local lit pim ky fen
  read -r lit pim ky fen <<<"$(cast_counts "$work/now.png")"
  counts="$lit lit, $pim of Pim's colours, $ky of Ky's, $fen of Fen's"
  if [ "$lit" -lt 300 ]; then
    seen=nothing
  elif [ $((pim * 5)) -ge $((lit * 2)) ] && [ $((ky * 100)) -le "$lit" ] && [ $((fen * 20)) -le "$lit" ]; then
    seen=Pim
  elif [ $((ky * 4)) -ge "$lit" ] && [ $((pim * 100)) -le "$lit" ] && [ $((fen * 100)) -le "$lit" ]; then
    seen=Ky
  elif [ $((fen * 5)) -ge $((lit * 2)) ] && [ $((pim * 100)) -le "$lit" ] && [ $((ky * 100)) -le "$lit" ]; then
    seen=Fen
  else
    seen=unclear
  fi
}
# shown WHO: true once a picture now shows WHO.
shown() { look; [ "$seen" = "$1" ]; }
something_shown() { look; [ "$seen" != nothing ]; }
# expect_first WHO: the first picture that shows anything shows WHO, from
# the start (a saver that drew the default character first and only then
# the chosen one would be caught here).
expect_first() {
  poll 60 something_shown || fail "nothing drawn within 60 s ($counts)"
  [ "$seen" = "$1" ] || fail "the first picture shows $seen, not $1 ($counts)"
}
# expect_shown SECONDS WHO
expect_shown() {
  poll "$1" shown "$2" || fail "$2 not shown within $1 s; the last picture shows $seen ($counts)"
}

# --- the game's look -----------------------------------------------------------------

# In the flat look every lit pixel is a palette colour one of the character's
# materials names (a few dozen at most); in the game's look each corner is
# lit, so the faces turned from the light are darker shades of those colours,
# blended across each face, which the flat look never draws.
# shading FLAT GAME: "FLAT_COLOURS SHADED LIT": how many colours the lit
# pixels of the picture FLAT have, and of the lit pixels of GAME how many are
# of a colour FLAT has none of, and how many there are.
shading() {
  { convert "$1" -format %c histogram:info:- | sed 's/^/flat /'
    convert "$2" -format %c histogram:info:- | sed 's/^/game /'; } | awk '
    { line = $0; sub(/^[a-z]+ /, "", line); gsub(/[^0-9]+/, " ", line); split(line, f, " ")
      count = f[1]; colour = f[2] "," f[3] "," f[4]
      if (colour == "0,0,0") next
      if ($1 == "flat") { if (!(colour in flat)) colours++; flat[colour] = 1; next }
      lit += count
      if (!(colour in flat)) shaded += count }
    END { print colours + 0, shaded + 0, lit + 0 }'
}

# --- the Windows side ------------------------------------------------------------------

# A path as the program under test takes it: under Wine (kind windows, the
# default) / is the Z: drive.
native() {
  if [ "${kind:-windows}" = windows ]; then printf 'Z:%s' "${1//\//\\}"; else printf '%s' "$1"; fi
}

# Runs a command that ends by itself (the inspector, a fixture writer) and
# hands on its output and status. Wine's 64-bit loader now and then dies in
# glibc's exit code after the Windows program has finished ("Inconsistency
# detected by ld.so: dl-fini.c", status 127), and Wine kills a process whose
# way out is slow (status 137, see _e2e_killed_by_wine), losing the
# program's own status: such a run is Wine's failure, not the program's, and
# is made again, twice at most. Any other status stands.
run_past_loader_crash() {
  local out err status=0 tries=1
  out=$(mktemp) err=$(mktemp)
  "$@" >"$out" 2>"$err" || status=$?
  while [ "$tries" -lt 3 ] && { { [ "$status" -eq 127 ] && grep -q "Inconsistency detected by ld.so" "$err"; } ||
    _e2e_killed_by_wine "$status"; }; do
    status=0 tries=$((tries + 1))
    "$@" >"$out" 2>"$err" || status=$?
  done
  cat "$out"
  cat "$err" >&2
  rm -f "$out" "$err"
  return "$status"
}

# Wine's own programs (reg) through the runner ($runner), in its 64-bit
# loader where the runner is ours: they start quickest there, and
# HKEY_CURRENT_USER is the same for both widths.
wine_tool() {
  if [[ "${runner[0]}" == */wine-run.sh ]]; then "${runner[0]}" 64 "$@"; else "${runner[@]}" "$@"; fi
}
# The saver's stored game folder, in the prefix's registry as on Windows.
saver_key='HKCU\Software\Quorvex\Screen Saver'
reg() { wine_tool reg "$@"; }
# stored [NAME]: the value NAME of the saver's key, JK_DIR by default.
# Exported rather than queried: reg query prints through the console's OEM
# code page, which spells a folder named Игры "????"; an export is UTF-16
# whatever the name holds. The export doubles backslashes and escapes quotes.
stored() {
  local file name=${1:-JK_DIR}
  file=$(mktemp --suffix=.reg)
  if reg export "$saver_key" "$(kind=windows native "$file")" /y >/dev/null 2>&1; then
    iconv -f UTF-16 -t UTF-8 "$file" | tr -d '\r' | sed -n "s/^\"$name\"=\"\\(.*\\)\"\$/\\1/p" | sed 's/\\\(.\)/\1/g'
  fi
  rm -f "$file"
}
store() { reg add "$saver_key" /v JK_DIR /t REG_SZ /d "$1" /f >/dev/null; }
forget() { reg delete "$saver_key" /f >/dev/null 2>&1 || true; }
