#!/usr/bin/env bash
# morvane-inspect through the real program on a small archive: the directory
# as listed, a member's exact bytes, a member's lines ending where the member
# ends, a material found through the game folder, and the exit codes and
# message of an error and of a bad command line. Then a small character in a
# game folder of its own: its model and animations read through container
# paths and bare names, the poses of a run of frames, the counts of a model
# whose reading ended early and the message that says why, one frame of
# the character drawn to a PNG, and a material's image written as a PNG
# (and none for a material that does not hold its image); a colormap's
# header and palette, and one cut short refused; a level drawn flat and in
# the game's look, each sector through its own colormap; paths with names
# beyond the ANSI code page.
#
# usage: inspect_e2e.sh windows|posix INSPECT MAKE_FIXTURE_GOB [RUNNER...]
#   windows: both programs are .exe files started through RUNNER (Wine);
#            paths handed to them are written as Wine's Z: drive paths
#   posix:   both run directly
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_args kind inspect@ make_gob@ -- "$@"  # the test runs in a folder of its own
make_work
# render draws into a hidden window: on the test run's display, under Wine
# the Wine programs' one.
if [ "$kind" = windows ]; then use_wine_display; else use_own_display; fi
# Bare names are first looked for under the (empty) model root, that is in
# the current folder: an empty one keeps those probes from finding anything.
mkdir "$work/cwd"
cd "$work/cwd"

inspect() { run_past_loader_crash "${runner[@]}" "$inspect" "$@"; }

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

# A command line that does not fit: the usage on standard error, exit 2. A
# bad frame list is refused before the (missing) files are looked for.
expect_usage() {
  local status=0
  inspect "$@" > /dev/null 2> "$work/usage.txt" || status=$?
  [ "$status" -eq 2 ] || fail "$* exited with $status (want 2): $(cat "$work/usage.txt")"
  grep -q '^usage: morvane-inspect' "$work/usage.txt" || fail "$*: no usage text: $(cat "$work/usage.txt")"
}
expect_usage frobnicate
expect_usage pose missing.3do missing.key 0,,2

# The character (see make_fixture_gob's CharacterMembers): nodes K_PELVIS,
# K_TORSO and K_HEAD; kyfall.key sinks and turns the pelvis and nods the
# head; kylate.key has no head entry before frame 2; broken.3do names a
# vertex its mesh does not have.
character="$work/character"
mkdir -p "$character/Resource"
"${runner[@]}" "$make_gob" "$(native "$character/Resource/Res2.gob")" --character ||
  fail "make_fixture_gob --character exited with $?"
res2=$(native "$character/Resource/Res2.gob")

inspect model "$res2>3do\\ky.3do" > "$work/model.json" || fail "model exited with $?"
inspect model --geoset 3 "$res2>3do\\broken.3do" --summary > "$work/broken.json" || fail "model --summary exited with $?"
inspect anim "$res2>3do\\key\\kyfall.key" > "$work/anim.json" || fail "anim exited with $?"
inspect anim "$res2>3do\\key\\kylate.key" --summary > "$work/late-summary.json" || fail "anim --summary exited with $?"
# Bare names, found in the game folder's archive as the saver finds them.
inspect --game-dir "$(native "$character")" pose ky.3do kyfall.key 0,1,2,3,4,0 > "$work/pose.json" ||
  fail "pose exited with $?"
inspect pose "$res2>3do\\ky.3do" "$res2>3do\\key\\kylate.key" 2,0,3 > "$work/late.json" || fail "pose exited with $?"
# Two levels in an archive of their own (see make_fixture_gob's LevelMembers):
# one read, one refused at the line that names a vertex it does not hold.
levels="$work/levels.gob"
"${runner[@]}" "$make_gob" "$(native "$levels")" --level || fail "make_fixture_gob --level exited with $?"
inspect level "$(native "$levels")>jkl\\boxes.jkl" > "$work/level.json" || fail "level exited with $?"
expect_error "?*broken.jkl line 51: vertex 16 does not exist (the level has 16 vertices)" \
  level "$(native "$levels")>jkl\\broken.jkl"
# A wall of two halves whose sectors name two colormaps (make_fixture_gob's
# TwoColormapMembers) drawn from its start: flat, both halves through the
# first colormap; in the game's look each through its own.
halves="$(native "$work/halves.gob")>jkl\\halves.jkl"
"${runner[@]}" "$make_gob" "$(native "$work/halves.gob")" --two-colormaps || fail "make_fixture_gob --two-colormaps exited with $?"
for look in flat game; do
  inspect level "$halves" --png "$(native "$work/halves-$look.png")" --width 64 --height 48 --look "$look" > /dev/null ||
    fail "level --look $look exited with $?"
done
expect_usage level "$halves" --png x.png --look shiny
expect_usage level "$halves" --look game
# One frame drawn as the saver draws it, into a hidden window on the test's
# X display, written as a PNG.
inspect --game-dir "$(native "$character")" render ky.3do --anim kyfall.key --frame 2 --pitch 10 --yaw 20 \
  --size 64x48 --out "$(native "$work/frame.png")" > "$work/render.json" || fail "render exited with $?"
# The same frame in the game's look: its faces lit, no longer all white.
inspect --game-dir "$(native "$character")" render ky.3do --anim kyfall.key --frame 2 --pitch 10 --yaw 20 \
  --look game --size 64x48 --out "$(native "$work/frame-game.png")" > /dev/null || fail "render --look game exited with $?"
expect_usage render ky.3do --look shiny --size 64x48 --out x.png
# Paths an English Windows' ANSI code page cannot spell, which the Windows
# build takes from the wide command line: a model root and a game folder
# named Игры, and a PNG written under such a name.
wide="$work/Игры"
mkdir -p "$wide/Resource"
cp "$character/Resource/Res2.gob" "$wide/Resource/"
printf 'MAT' > "$wide/кожа.mat"
inspect --model-root "$(native "$wide")\\" locate кожа.mat > "$work/wide-locate.json" ||
  fail "locate under '$wide' exited with $?"
inspect --game-dir "$(native "$wide")" render ky.3do --anim kyfall.key --frame 2 --size 64x48 \
  --out "$(native "$wide/кадр.png")" > /dev/null || fail "render from '$wide' exited with $?"
expect_usage render ky.3do --size 0x48 --out x.png
# mat --png: a 2 x 1 image through the palette (index 6 red, 16 white); a
# material whose header claims 4096 x 4096 pixels in its 100 bytes writes
# nothing and says so.
python3 - "$work" <<'PY' || fail "cannot write the materials"
import struct, sys
def texture(width, height, pixels):
    header = b"MAT " + struct.pack("<III", 0x32, 2, 0) + bytes(60)  # no records: the texture header at 76
    return header + struct.pack("<II", width, height) + bytes(16) + pixels
open(sys.argv[1] + "/two.mat", "wb").write(texture(2, 1, b"\x06\x10"))
open(sys.argv[1] + "/claims.mat", "wb").write(texture(4096, 4096, b""))
PY
inspect mat "$(native "$work/two.mat")" --png "$(native "$work/two.png")" > "$work/two.json" || fail "mat --png exited with $?"
expect_error "The image of ?*claims.mat is cut short" mat "$(native "$work/claims.mat")" --png "$(native "$work/claims.png")"
[ ! -e "$work/claims.png" ] || fail "mat --png wrote an image of a material cut short"
expect_usage render ky.3do --size 64x48
expect_usage render ky.3do --frame 2 --size 64x48 --out x.png
# cmp: a colormap with its transparency tables, as the saver reads it, and
# one cut inside its light levels, refused by name.
python3 - "$work" <<'PY' || fail "cannot write the colormaps"
import struct, sys
header = b"CMP " + struct.pack("<II3f", 30, 1, 0.5, 1, 2) + bytes(40)
whole = header + bytes(range(24)) + bytes(768 - 24) + bytes(64 * 256) + bytes(256 * 256)
open(sys.argv[1] + "/level.cmp", "wb").write(whole)
open(sys.argv[1] + "/cut.cmp", "wb").write(whole[:0x340 + 10])
PY
inspect cmp "$(native "$work/level.cmp")" > "$work/cmp.json" || fail "cmp exited with $?"
expect_error "The light levels of ?*cut.cmp are cut short" cmp "$(native "$work/cut.cmp")"

WORK=$work FALL="$res2>3do\\key\\kyfall.key" CMP="$(native "$work/level.cmp")" WIDE_FOUND="$(native "$wide")\\кожа.mat" WIDE="$wide" \
  python3 - <<'PY' || fail "see above"
import json, math, os
work = os.environ["WORK"]
def load(name):
    raw = open(os.path.join(work, name), "rb").read()
    return raw, json.loads(raw.decode("utf-8"))
def near(a, b):
    return len(a) == len(b) and all(math.isclose(x, y, rel_tol=1e-12, abs_tol=1e-12) for x, y in zip(a, b))

# model: names upper-cased; corners as positions in the mesh's pool with
# their texture coordinates; the file's node links; posed at rest.
raw, doc = load("model.json")
assert doc["materials"] == ["KY_SKIN.MAT", "KY_CLOTH.MAT"], raw
torso, head = doc["meshes"]
assert (torso["name"], head["name"]) == ("KY_TORSO", "KY_HEAD"), raw
assert torso["vertices"] == [[0, 0, 0], [1, 0, 0], [1, 0, 2], [0, 0, 2]], raw
assert torso["faces"][1] == {"material": 1, "type": 1, "geo": 4, "light": 3, "tex": 3, "extralight": 0.5,
                             "corners": [[3, 0, 1], [2, 1, 1], [0, 0, 0]]}, raw
assert head["faces"][0]["corners"] == [[2, 0, 8], [1, 8, 0], [0, 0, 0]], raw
assert doc["nodes"] == [
    {"name": "K_PELVIS", "mesh": -1, "parent": -1, "child": -1, "sibling": -1, "base": [0, 0, 1, 0, 0, 0], "pivot": [0, 0, 0]},
    {"name": "K_TORSO", "mesh": 0, "parent": 0, "child": -1, "sibling": -1, "base": [0, 0, 0, 0, 0, 0], "pivot": [0, 0, 0]},
    {"name": "K_HEAD", "mesh": 1, "parent": 1, "child": -1, "sibling": -1, "base": [0, 0, 2, 0, 0, 0], "pivot": [0, 0, 0]},
], raw
assert math.isclose(doc["radius"], math.sqrt(5), rel_tol=1e-15), raw
assert doc["posed"][0][2] == [1, 0, 3] and doc["posed"][1][1] == [0.5, 0, 3], raw
assert doc["messages"] == [], raw

# model --summary of a model whose reading stopped at a corner: what was
# built up to there (the face already in the mesh, no nodes), and why. The
# geoset asked for is above the file's only one, which it stands for.
raw, doc = load("broken.json")
assert doc == {"materials": 1, "meshes": 1, "vertices": 3, "faces": 1, "nodes": 0, "radius": 5,
               "messages": ["Vertex Index is out of bounds: 99"]}, raw

raw, doc = load("level.json")
assert doc["colormaps"] == ["dflt.cmp"] and doc["materials"] == ["dflt.mat", "wall.mat"], raw
assert [doc[k] for k in ("vertices", "texture_vertices", "adjoins", "surfaces", "corners", "sectors", "templates",
                         "things", "skipped_things")] == [16, 4, 0, 12, 48, 2, 2, 2, 1], raw
assert doc["bounds"] == [0, 0, 0, 2, 1, 1], raw
assert len(doc["messages"]) == 1 and doc["messages"][0].endswith("thing 'lost' left out: its sector 9 does not exist"), raw

raw, doc = load("anim.json")
assert doc["name"] == "kyfall.key" and doc["full_name"] == os.environ["FALL"], raw
assert [doc[k] for k in ("frames", "flags", "fps", "type", "joints")] == [4, 0, 15, 0xFFFF, 2], raw
assert doc["markers"] == [{"frame": 0, "type": 0}, {"frame": 3, "type": 2}], raw
assert [t["mesh_name"] for t in doc["tracks"]] == ["K_PELVIS", "K_HEAD"], raw
assert doc["tracks"][0]["entries"][1] == {"frame": 2, "flags": 0, "value": [0, 0, 0.5, 0, 90, 0], "delta": [0] * 6}, raw
assert doc["tracks"][1]["entries"][0]["delta"] == [0, 0, 0, 5, 0, 0], raw
assert doc["messages"] == [], raw

raw, doc = load("late-summary.json")
assert doc == {"frames": 4, "fps": 15, "markers": 0, "tracks": 2, "entries": 2, "messages": []}, raw

# pose over frames 0..4 and 0 again. The pelvis sinks by 0.25 a frame, then
# holds from its entry at frame 2 on, turned by yaw 90; the head nods 5 a
# frame from 350, folding 360 to 0, and keeps going past the last frame; the
# torso stays at rest. Frame 0 after frame 4 is frame 0 again: nothing
# carries over from one frame to the next.
raw, doc = load("pose.json")
frames = doc["frames"]
assert [f["frame"] for f in frames] == [0, 1, 2, 3, 4, 0] and all(f["error"] is None for f in frames), raw
pelvis = [f["nodes"][0] for f in frames]
assert [p[2] for p in pelvis] == [1, 0.75, 0.5, 0.5, 0.5, 1] and [p[4] for p in pelvis] == [0, 0, 90, 90, 90, 0], raw
assert [f["nodes"][2][3] for f in frames] == [350, 355, 0, 5, 10, 350], raw
assert all(f["nodes"][1] == [0] * 6 for f in frames), raw
assert frames[5] == frames[0], raw
assert frames[1]["posed"][0][2] == [1, 0, 2.75], raw
assert near(frames[0]["posed"][1][1], [0.5, 0, 3]), raw
assert near(frames[2]["posed"][1][1], [0, 0.5, 2.5]), raw  # yaw 90 turns +X to +Y

# A frame without a head entry fails alone: the torso's track (earlier in
# the file) is written, the head is back at rest, and the vertices keep the
# pose of the frame before; the next frame poses normally.
raw, doc = load("late.json")
good, bad, after = doc["frames"]
assert (good["error"], after["error"]) == (None, None), raw
assert bad["error"] == "KEY Entry Index is out of bounds: -1", raw
assert good["nodes"][2] == [0, 0, 2, 0, 45, 0] and bad["nodes"][2] == [0, 0, 2, 0, 0, 0], raw
half = 0.5 * math.sqrt(0.5)
assert near(good["posed"][1][1], [half, half, 3]), raw
assert bad["posed"] == good["posed"] and after["posed"] == good["posed"], raw

# render: the camera just outside the model (radius sqrt 5), both materials
# missing from the archive (so no textures: the faces are drawn white), and
# a PNG of the size asked for with the character's white in it.
raw, doc = load("render.json")
assert (doc["width"], doc["height"], doc["frame"], doc["pitch"], doc["yaw"]) == (64, 48, 2, 10, 20), raw
assert math.isclose(doc["distance"], (math.sqrt(5) * 10 + 3) * 0.1, rel_tol=1e-9), raw
assert (doc["materials"], doc["textures"]) == (2, 0), raw
import struct, zlib
png = open(os.path.join(work, "frame.png"), "rb").read()
assert png[:8] == b"\x89PNG\r\n\x1a\n" and struct.unpack(">II", png[16:24]) == (64, 48), png[:32]
def png_rows(name):
    png = open(os.path.join(work, name), "rb").read()
    data, at = b"", 8
    while at < len(png):
        length, kind = struct.unpack(">I4s", png[at:at + 8])
        if kind == b"IDAT":
            data += png[at + 8:at + 8 + length]
        at += 12 + length
    return zlib.decompress(data)
rows = png_rows("frame.png")
assert len(rows) == 48 * (1 + 64 * 3)
assert b"\xff\xff\xff" in rows and rows.count(b"\x00") > len(rows) // 2, "no white character on black"
# The game's look: the same character, its faces shaded (greys below white).
game = png_rows("frame-game.png")
assert len(game) == len(rows) and game != rows, "the game's look drew the flat picture"
assert any(0 < value < 255 for value in game), "no shaded face in the game's look"

# The two halves: left and right of the middle row, green then blue in the
# game's look, green both flat.
def pixel(rows, x, y, width=64):
    at = y * (1 + 3 * width) + 1 + 3 * x
    return tuple(rows[at:at + 3])
green, blue = (0, 255, 0), (0, 0, 255)
for look, want in (("flat", (green, green)), ("game", (green, blue))):
    halves = png_rows("halves-%s.png" % look)
    assert (pixel(halves, 16, 24), pixel(halves, 48, 24)) == want, (look, pixel(halves, 16, 24), pixel(halves, 48, 24))

# mat --png: its size, and its one row (after the filter byte) in the
# palette's colours.
raw, doc = load("two.json")
format = dict.fromkeys(["colour_mode", "bits_per_pixel", "red_bits", "green_bits", "blue_bits", "red_shift", "green_shift",
                         "blue_shift", "red_loss", "green_loss", "blue_loss", "alpha_bits", "alpha_shift", "alpha_loss"], 0)
assert doc == {"width": 2, "height": 1, "colour": False, **format, "transparent": False, "own_palette": False}, raw
png = open(os.path.join(work, "two.png"), "rb").read()
assert struct.unpack(">II", png[16:24]) == (2, 1), png[:32]
data, at = b"", 8
while at < len(png):
    length, kind = struct.unpack(">I4s", png[at:at + 8])
    assert zlib.crc32(png[at + 4:at + 8 + length]) == struct.unpack(">I", png[at + 8 + length:at + 12 + length])[0]
    if kind == b"IDAT":
        data += png[at + 8:at + 8 + length]
    at += 12 + length
assert zlib.decompress(data) == b"\x00\xff\x00\x00\xff\xff\xff", data

# cmp: the header, the whole palette, the light levels, the tables the flag announces.
raw, doc = load("cmp.json")
assert doc == {"name": os.environ["CMP"], "version": 30, "flags": 1, "tint": [0.5, 1, 2],
               "palette": [[3 * i, 3 * i + 1, 3 * i + 2] for i in range(8)] + [[0, 0, 0]] * 248,
               "light_levels": 64, "transparency": True, "transparency_tables": True}, raw

# The names beyond the ANSI code page: the file found under the model root,
# and the frame drawn from the game folder, in a file of that kind of name.
raw, doc = load("wide-locate.json")
assert doc == {"found": os.environ["WIDE_FOUND"]}, raw
wide_png = open(os.path.join(os.environ["WIDE"], "\u043a\u0430\u0434\u0440.png"), "rb").read()
assert wide_png[:8] == b"\x89PNG\r\n\x1a\n" and struct.unpack(">II", wide_png[16:24]) == (64, 48), wide_png[:32]
PY

echo "inspect end to end: 1 passed, 0 failed"
