#!/usr/bin/env bash
# morvane-inspect through the real program on a small archive: the directory
# as listed, a member's exact bytes, a member's lines ending where the member
# ends, a material found through the game folder, and the exit codes and
# message of an error and of a bad command line.
#
# usage: inspect_e2e.sh windows|posix INSPECT MAKE_FIXTURE_GOB [RUNNER...]
#   windows: both programs are .exe files started through RUNNER (Wine);
#            paths handed to them are written as Wine's Z: drive paths
#   posix:   both run directly
set -euo pipefail
kind=$1
inspect=$(realpath "$2") make_gob=$(realpath "$3")  # the test runs in a folder of its own
shift 3
runner=("$@")

fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Bare names are first looked for under the (empty) model root, that is in
# the current folder: an empty one keeps those probes from finding anything.
mkdir "$work/cwd"
cd "$work/cwd"

# A path as the program takes it: on Windows, Wine's Z: drive maps /.
native() {
  if [ "$kind" = windows ]; then printf 'Z:%s' "${1//\//\\}"; else printf '%s' "$1"; fi
}
inspect() { "${runner[@]}" "$inspect" "$@"; }

# The archive: a model whose last line has no line feed, followed directly
# by a binary material; two names with bytes beyond ASCII (Latin-1 and
# UTF-8); and bytes after the last member.
game="$work/game"
mkdir -p "$game/Resource"
gob="$game/Resource/Res2.gob"
printf '# model\r\nVERTICES 2\n\tlast line' > "$work/ky.3do"
printf 'MAT \000\001\002\r\n\377tail\n' > "$work/x.mat"
printf 'a' > "$work/a.txt"
printf 'TRAILER\n' > "$work/trailer"
"${runner[@]}" "$make_gob" "$(native "$gob")" --trailer "$(native "$work/trailer")" \
  "3do\\ky.3do=$(native "$work/ky.3do")" \
  "mat\\x.mat=$(native "$work/x.mat")" \
  "misc\\caf%E9%22%01.txt=$(native "$work/a.txt")" \
  "misc\\caf%C3%A9.txt=$(native "$work/a.txt")" ||
  fail "make_fixture_gob exited with $?"
archive=$(native "$gob")

# The commands first; their JSON documents are checked together below, by
# one python start.
inspect ls "$archive" > "$work/ls.json" || fail "ls exited with $?"
inspect lines "$archive>3do\\ky.3do" > "$work/lines.json" || fail "lines exited with $?"
inspect --game-dir "$(native "$game")" locate x.mat > "$work/locate.json" || fail "locate exited with $?"

# cat: exactly the member's bytes, line ends and zero bytes included.
inspect cat "$archive>mat\\x.mat" > "$work/cat.out" || fail "cat exited with $?"
cmp "$work/cat.out" "$work/x.mat" || fail "cat gave other bytes: $(od -c "$work/cat.out")"

# Every document must be valid UTF-8 and strict JSON.
WORK=$work LOCATED="$(native "$game")\\Resource\\Res2.gob>mat\\x.mat" python3 - <<'PY' || fail "see above"
import json, os
work = os.environ["WORK"]
def load(name):
    raw = open(os.path.join(work, name), "rb").read()
    return raw, json.loads(raw.decode("utf-8"))

# ls: every member with its offset and size, in the directory's order, and
# each folder once.
raw, doc = load("ls.json")
header, entry = 16, 136
sizes = [30, 15, 1, 1]
names = ["3do\\ky.3do", "mat\\x.mat", "misc\\caf\u00e9\"\u0001.txt", "misc\\caf\u00e9.txt"]
offset = header + entry * len(sizes)
expected = []
for name, size in zip(names, sizes):
    expected.append({"name": name, "offset": offset, "size": size})
    offset += size
assert doc == {"members": expected, "folders": ["3do", "mat", "misc"]}, raw
# The lone Latin-1 byte is escaped; the UTF-8 name passes unchanged.
assert b"caf\\u00e9\\\"\\u0001.txt" in raw, raw
assert "caf\u00e9.txt".encode("utf-8") in raw, raw

# lines: the model's lines only, though the material's bytes follow it.
raw, doc = load("lines.json")
assert doc == {"lines": ["# model", "VERTICES 2", "\tlast line"], "line_number": 3, "at_end": True}, raw

# locate: the material in the game's archive, found through the game folder.
raw, doc = load("locate.json")
assert doc == {"found": os.environ["LOCATED"]}, raw
PY

# Errors: exit 1, nothing on standard output, and the system's message after
# "error: " on standard error.
expect_error() {
  local expected=$1 status=0
  shift
  inspect "$@" > "$work/err.out" 2> "$work/err.txt" || status=$?
  local message
  message=$(tr -d '\r' < "$work/err.txt")
  [ "$status" -eq 1 ] || fail "$* exited with $status (want 1): $message"
  [ ! -s "$work/err.out" ] || fail "$* wrote to standard output: $(cat "$work/err.out")"
  case "$message" in
    "error: "$expected) ;;
    *) fail "$*: standard error is '$message', want 'error: $expected'" ;;
  esac
}
expect_error "Can't find file anywhere: missing.mat" --game-dir "$(native "$game")" locate missing.mat
expect_error "?*" cat "$(native "$work/no-such-file.txt")"

# A command the program does not know: the usage on standard error, exit 2.
status=0
inspect frobnicate > /dev/null 2> "$work/usage.txt" || status=$?
[ "$status" -eq 2 ] || fail "an unknown command exited with $status (want 2)"
grep -q '^usage: morvane-inspect' "$work/usage.txt" || fail "no usage text: $(cat "$work/usage.txt")"

echo "inspect end to end: 1 passed, 0 failed"
