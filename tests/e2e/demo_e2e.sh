#!/usr/bin/env bash
# The demo game folder as the build made it, read through the real inspector
# the way the saver reads it: Ky's model from the archive with every node
# and every face, each face wound so that its front looks outwards, each of
# its materials found by its bare name (the pictures as textures, the
# others as plain colours, as the descriptions say), and the fall, which must
# drive every node, pose without an error at every frame and run on from its
# last frame into its first without a jump. The game's colormap, dflt.cmp,
# the archive's last member after the characters' and their materials, found
# by its bare name and the same bytes as the level's colormap. And the demo level in
# Episode/morvane_demo.gob: listed by its episode's title among the folder's
# levels, read without a message, its rooms joined both ways, its things
# standing in their rooms, and its view from the start drawn with every one
# of its own textures, lit, in more than a few colours. And the demo's
# expansion folder (demo-mots/Resource/JKMRES.GOO) given as the expansion's:
# the cast lists its character, Fen, as Mysteries of the Sith's with its two
# animations and no other's; its 16-bit materials decode, each in the
# format its picture names, to the colours its description gives; and Fen
# is drawn in those colours, its one material of the game's found in the
# game's archive.
#
# usage: demo_e2e.sh windows|posix INSPECT DEMO_DIR MATERIAL_DESCRIPTIONS_DIR
#                    MOTS_DIR MOTS_MATERIAL_DESCRIPTIONS_DIR [RUNNER...]
#   windows: the inspector is a .exe started through RUNNER (Wine); paths
#            handed to it are written as Wine's Z: drive paths
#   posix:   it runs directly
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_args kind inspect@ demo@ descriptions@ mots@ mots_descriptions@ -- "$@"

need_demo
[ -f "$mots/Resource/JKMRES.GOO" ] || fail "no $mots/Resource/JKMRES.GOO: the build packs it (target morvane_demo)"

make_work
# The level's picture is drawn in a hidden window: on the test run's display
# under Wine, on one of the script's own otherwise.
if [ "$kind" = windows ]; then use_wine_display; else use_own_display; fi
# Bare names are first looked for under the (empty) model root, that is in
# the current folder: an empty one keeps those probes from finding anything.
mkdir "$work/cwd"
cd "$work/cwd"

inspect() { run_past_loader_crash "${runner[@]}" "$inspect" --game-dir "$(native "$demo")" "$@"; }

res2="$(native "$demo/Resource/Res2.gob")"
model="$res2>3do\\ky.3do"
fall="$res2>3do\\key\\kyfall.key"

inspect model "$model" > "$work/model.json" || fail "model exited with $?"
inspect anim "$fall" > "$work/anim.json" || fail "anim exited with $?"

# Every material by its bare name, as the saver's textures find them.
python3 -c 'import json, sys; print("\n".join(json.load(open(sys.argv[1]))["materials"]))' "$work/model.json" |
  tr -d '\r' > "$work/materials.txt"
[ -s "$work/materials.txt" ] || fail "the model names no materials"
mkdir "$work/mat"
mapfile -t names < "$work/materials.txt"
for name in "${names[@]}"; do
  inspect mat "$name" < /dev/null > "$work/mat/$name.json" || fail "mat $name exited with $?"
  [ -s "$work/mat/$name.json" ] || fail "mat $name printed nothing"
done

# Every frame of the loop, then frame 0 again.
frames=$(python3 -c 'import json, sys; n = json.load(open(sys.argv[1]))["frames"]; print(",".join(map(str, list(range(n)) + [0])))' \
  "$work/anim.json")
inspect pose "$model" "$fall" "$frames" > "$work/pose.json" || fail "pose exited with $?"

level_gob="$(native "$demo/Episode/morvane_demo.gob")"
inspect ls "$res2" > "$work/ls.json" || fail "ls exited with $?"
inspect locate dflt.cmp > "$work/locate-cmp.json" || fail "locate dflt.cmp exited with $?"
inspect cat "$res2>misc\\cmp\\dflt.cmp" > "$work/dflt.cmp" || fail "cat dflt.cmp exited with $?"
inspect cat "$level_gob>misc\\cmp\\morvane.cmp" > "$work/morvane.cmp" || fail "cat morvane.cmp exited with $?"
inspect levels > "$work/levels.json" || fail "levels exited with $?"
inspect level "$level_gob>jkl\\morvane.jkl" --png "$(native "$work/level.png")" > "$work/level.json" ||
  fail "level exited with $?"

# The expansion: its cast beside the game's, its archive's members, a
# material of each 16-bit layout with its image, Fen drawn in mid-wave.
inspect_mots() { inspect --expansion-dir "$(native "$mots")" "$@"; }
goo="$(native "$mots/Resource/JKMRES.GOO")"
inspect_mots cast > "$work/cast.json" || fail "cast exited with $?"
inspect_mots levels > "$work/levels-mots.json" || fail "levels with the expansion exited with $?"
inspect ls "$goo" > "$work/ls-mots.json" || fail "ls of the expansion exited with $?"
for name in fenglass1 fenrotor; do
  inspect mat "$goo>mat\\$name.mat" --png "$(native "$work/$name.png")" > "$work/$name.json" ||
    fail "mat $name exited with $?"
done
inspect_mots render "$goo>3do\\fen.3do" --anim "$goo>3do\\key\\fenwave.key" --frame 7 --pitch 10 \
  --size 320x240 --out "$(native "$work/fen.png")" > "$work/fen.json" || fail "render of Fen exited with $?"

annex="$(native "$mots/Episode/annex.goo")"
WORK=$work DESCRIPTIONS=$descriptions MOTS_DESCRIPTIONS=$mots_descriptions LEVEL_GOB=$level_gob RES2=$res2 GOO=$goo \
  ANNEX=$annex \
  python3 - <<'PY' || fail "see above"
import glob, json, math, os, struct, zlib
work = os.environ["WORK"]
def load(path):
    raw = open(path, "rb").read()
    return raw, json.loads(raw.decode("utf-8"))

# What the descriptions say each material is: a picture's size, or a colour.
described = {}
for path in glob.glob(os.path.join(os.environ["DESCRIPTIONS"], "*.txt")):
    picture = None
    for line in open(path, encoding="ascii"):
        words = line.split("#", 1)[0].split()
        if len(words) == 3 and words[0] == "colour":
            described[words[1].upper() + ".MAT"] = {"width": 64, "height": 64, "colour": True, "fill": int(words[2])}
        elif len(words) == 3 and words[0] == "picture":
            picture = (int(words[1]), int(words[2]))
        elif words and words[0] == "material":
            described[words[1].upper() + ".MAT"] = {"width": picture[0], "height": picture[1], "colour": False}

raw, model = load(os.path.join(work, "model.json"))
assert model["messages"] == [], raw
nodes = model["nodes"]
assert len(nodes) >= 12, f"{len(nodes)} nodes"
assert len({n["name"] for n in nodes}) == len(nodes), "two nodes of one name"
assert all(n["mesh"] >= 0 for n in nodes) and len(model["meshes"]) == len(nodes), "a node without its mesh"
roots = [n for n in nodes if n["parent"] == -1]
assert len(roots) == 1, f"{len(roots)} roots"

# Materials: found, and of the kind the descriptions give. A textured one
# holds a picture of its own; a plain one is a colour.
materials = []
for name in model["materials"]:
    raw, mat = load(os.path.join(work, "mat", name + ".json"))
    assert name in described, f"{name} is not described in demo/mat"
    assert {k: mat[k] for k in described[name] if k in mat} == described[name], (name, raw, described[name])
    # The header's colour format follows: the demo's textures are palette indices.
    assert mat["colour_mode"] == 0 and mat.get("own_palette", False) is False, (name, raw)
    materials.append(mat)
assert any(m["colour"] for m in materials) and any(not m["colour"] for m in materials), "wants both kinds"

# Faces: every corner's texture coordinates inside its material's image, and
# the corners counter-clockwise as seen from outside (the saver culls the
# other side). Each mesh is made of closed solids: every edge is walked once
# each way by the faces on its two sides, so all faces of a solid agree, and
# the solid's signed volume is positive, so they agree on facing outwards.
def sub(a, b): return [x - y for x, y in zip(a, b)]
def cross(a, b): return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]
def dot(a, b): return sum(x * y for x, y in zip(a, b))
faces = 0
for mesh in model["meshes"]:
    vertices = mesh["vertices"]
    edges = {}
    solid = list(range(len(vertices)))  # union-find: the solid each vertex belongs to
    def find(i):
        while solid[i] != i:
            i = solid[i]
        return i
    for face in mesh["faces"]:
        faces += 1
        corners = face["corners"]
        assert len(corners) >= 3, (mesh["name"], face)
        mat = materials[face["material"]]
        for _, u, v in corners:
            assert 0 <= u <= mat["width"] and 0 <= v <= mat["height"], (mesh["name"], face)
        ring = [c[0] for c in corners]
        for a, b in zip(ring, ring[1:] + ring[:1]):
            edges[(a, b)] = edges.get((a, b), 0) + 1
            solid[find(a)] = find(b)
    for (a, b), n in edges.items():
        assert n == 1 and edges.get((b, a)) == 1, (mesh["name"], "edge", a, b, "not closed or not consistent")
    volume = {}
    for face in mesh["faces"]:
        p = [vertices[c[0]] for c in face["corners"]]
        for i in range(1, len(p) - 1):  # a fan of triangles
            key = find(face["corners"][0][0])
            volume[key] = volume.get(key, 0.0) + dot(p[0], cross(p[i], p[i + 1])) / 6
    assert all(v > 0 for v in volume.values()), (mesh["name"], "faces inwards", volume)
assert faces >= 6 * len(nodes), faces

raw, anim = load(os.path.join(work, "anim.json"))
assert anim["messages"] == [], raw
count = anim["frames"]
assert count >= 30, count
names = {n["name"] for n in nodes}
tracks = anim["tracks"]
assert sorted(t["mesh_name"] for t in tracks) == sorted(names), "every node driven, by one track"

# The loop closes: each track's last entry, run on to the frame after the
# last, arrives where its first entry (at frame 0) starts.
def angle_gap(a, b):
    return abs((a - b + 180.0) % 360.0 - 180.0)
for t in tracks:
    first, last = t["entries"][0], t["entries"][-1]
    assert first["frame"] == 0, t["mesh_name"]
    d = count - last["frame"]
    run_on = [v + d * dv for v, dv in zip(last["value"], last["delta"])]
    assert all(abs(a - b) < 1e-9 for a, b in zip(run_on[:3], first["value"][:3])), (t["mesh_name"], run_on)
    assert all(angle_gap(a, b) < 1e-4 for a, b in zip(run_on[3:], first["value"][3:])), (t["mesh_name"], run_on)

# The poses: no frame fails; frame 0 after the last is frame 0 again; no
# node turns farther from the last frame to frame 0 than it ever does from
# one frame to the next; and the posed figure stays within reach of the
# camera, which the saver places from the model's radius.
raw, pose = load(os.path.join(work, "pose.json"))
frames = pose["frames"]
assert [f["frame"] for f in frames] == list(range(count)) + [0], [f["frame"] for f in frames]
assert all(f["error"] is None for f in frames), [f["error"] for f in frames if f["error"]]
assert frames[-1] == frames[0]
def step(a, b):
    return max(angle_gap(x, y) for na, nb in zip(a["nodes"], b["nodes"]) for x, y in zip(na[3:], nb[3:]))
inside = [step(frames[i], frames[i + 1]) for i in range(count - 1)]
wrap = step(frames[count - 1], frames[count])
assert wrap <= max(inside) + 1e-6, (wrap, max(inside))
assert max(inside) > 0, "the fall does not move"
radius = model["radius"]
for f in frames:
    far = max(math.sqrt(dot(p, p)) for mesh in f["posed"] for p in mesh)
    assert far <= 1.6 * radius, (f["frame"], far, radius)

# The game's colormap: the archive's last member, so that the characters'
# members keep their places; found where the game's look looks for it, and
# the level's colormap over again (the built-in palette, the same light levels).
raw, ls = load(os.path.join(work, "ls.json"))
members = [m["name"] for m in ls["members"]]
assert members[:5] == ["3do\\ky.3do", "3do\\key\\kyfall.key", "3do\\pim.3do", "3do\\key\\pimhover.key",
                       "3do\\key\\pimturn.key"], members
assert all(m.startswith("mat\\") for m in members[5:-1]) and members[-1] == "misc\\cmp\\dflt.cmp", members
raw, located = load(os.path.join(work, "locate-cmp.json"))
assert located["found"].replace("\\", "/") == (os.environ["RES2"] + ">misc/cmp/dflt.cmp").replace("\\", "/"), raw
colormap = open(os.path.join(work, "dflt.cmp"), "rb").read()
assert colormap == open(os.path.join(work, "morvane.cmp"), "rb").read() and len(colormap) == 0x4340, len(colormap)

# The demo level: the folder's one level, by its episode's title (the index
# joins the folder's name with a backslash).
raw, levels = load(os.path.join(work, "levels.json"))
def slashes(path): return path.replace("\\", "/")
assert [(l["name"], slashes(l["path"])) for l in levels["levels"]] == \
    [("Morvane Demo", slashes(os.environ["LEVEL_GOB"] + ">jkl\\morvane.jkl"))], raw
raw, level = load(os.path.join(work, "level.json"))
assert level["messages"] == [], raw
assert 5 <= level["sectors"] <= 8 and level["adjoins"] >= 2 * (level["sectors"] - 1), raw
assert level["colormaps"] == ["morvane.cmp"] and level["skipped_things"] == 0, raw
assert level["textures"] == len(level["materials"]) >= 4, raw
assert level["things"] >= 2 and level["drawn_surfaces"] > 0, raw
# The picture: of the size asked, hardly any black, many colours.
def png_pixels(name, every=1):
    """The width, the height and the pixels (r, g, b) of one of the
    inspector's PNGs (8-bit RGB, each row unfiltered), every `every`th
    pixel of every `every`th row."""
    png = open(os.path.join(work, name), "rb").read()
    width, height = struct.unpack(">II", png[16:24])
    data, at = b"", 8
    while at < len(png):
        length, kind = struct.unpack(">I4s", png[at:at + 8])
        if kind == b"IDAT":
            data += png[at + 8:at + 8 + length]
        at += 12 + length
    rows = zlib.decompress(data)
    return width, height, [tuple(rows[r * (1 + 3 * width) + 1 + 3 * c:r * (1 + 3 * width) + 4 + 3 * c])
                           for r in range(0, height, every) for c in range(0, width, every)]
width, height, pixels = png_pixels("level.png", 4)
assert (width, height) == (level["width"], level["height"]), (width, height)
black = sum(1 for p in pixels if max(p) < 16)
assert black < len(pixels) // 20, f"{black} of {len(pixels)} pixels black"
assert len(set(pixels)) >= 50, f"{len(set(pixels))} colours"

# --- the expansion -----------------------------------------------------------
# What the expansion's descriptions say: each picture's format and size, and
# each material's colours (RRGGBB).
fen_materials = {}
for path in glob.glob(os.path.join(os.environ["MOTS_DESCRIPTIONS"], "*.txt")):
    picture = None
    for line in open(path, encoding="ascii"):
        words = line.split("#", 1)[0].split()
        if words and words[0] == "picture":
            picture = (int(words[1]), int(words[2]), words[3] if len(words) > 3 else "indexed")
        elif words and words[0] == "material":
            colours = [tuple(int(w[2:][i:i + 2], 16) for i in (0, 2, 4)) for w in words[2:]]
            fen_materials[words[1]] = {"size": picture[:2], "format": picture[2], "colours": colours}
assert fen_materials and all(m["format"] in ("rgb565", "argb1555") for m in fen_materials.values()), fen_materials

# The cast: the game's two characters as before, as the game's, and Fen as
# the expansion's, with its two animations and none of theirs; nothing left
# over, nothing skipped.
raw, cast = load(os.path.join(work, "cast.json"))
goo = slashes(os.environ["GOO"])
res2 = slashes(os.environ["RES2"])
listed = {slashes(c["path"]): c for c in cast["characters"]}
expected = {res2 + ">3do/ky.3do": ("Jedi Knight", ["kyfall.key"]),
            res2 + ">3do/pim.3do": ("Jedi Knight", ["pimhover.key", "pimturn.key"]),
            goo + ">3do/fen.3do": ("Mysteries of the Sith", ["fenhover.key", "fenwave.key"])}
assert sorted(listed) == sorted(expected), raw
for path, (game, keys) in expected.items():
    character = listed[path]
    archive = path.split(">")[0]
    assert character["game"] == game, (path, character)
    assert sorted(slashes(a["path"]) for a in character["animations"]) == \
        sorted(archive + ">3do/key/" + k for k in keys), (path, character)
    assert all(a["game"] == game and a["track_ratio"] == 1 for a in character["animations"]), (path, character)
assert listed[goo + ">3do/fen.3do"]["nodes"] == 9, raw
assert cast["others"] == [] and cast["unfitted_animations"] == [] and cast["skipped"] == [], raw

# The levels: the game's, then the expansion's episode, each saying its game.
raw, levels = load(os.path.join(work, "levels-mots.json"))
assert [(l["name"], slashes(l["path"]), l["game"]) for l in levels["levels"]] == \
    [("Morvane Demo", slashes(os.environ["LEVEL_GOB"] + ">jkl\\morvane.jkl"), "Jedi Knight"),
     ("Morvane Annex", slashes(os.environ["ANNEX"] + ">jkl\\annex.jkl"), "Mysteries of the Sith")], raw

# The archive: Fen's model and animations first, then a member for each
# material described, in the descriptions' order.
raw, ls = load(os.path.join(work, "ls-mots.json"))
assert [m["name"] for m in ls["members"]] == \
    ["3do\\fen.3do", "3do\\key\\fenhover.key", "3do\\key\\fenwave.key"] + \
    ["mat\\" + name + ".mat" for name in fen_materials], raw

# A 16-bit material of each layout: its header says so, and its image is the
# description's picture in the description's colours, each channel within
# what the format's bits can hold of it.
FORMATS = {"rgb565": {"colour_mode": 1, "bits_per_pixel": 16, "red_bits": 5, "green_bits": 6, "blue_bits": 5,
                      "red_shift": 11, "green_shift": 5, "blue_shift": 0, "alpha_bits": 0},
           "argb1555": {"colour_mode": 2, "bits_per_pixel": 16, "red_bits": 5, "green_bits": 5, "blue_bits": 5,
                        "red_shift": 10, "green_shift": 5, "blue_shift": 0, "alpha_bits": 1, "alpha_shift": 15}}
def near(a, b, slack=6): return all(abs(x - y) <= slack for x, y in zip(a, b))
for name in ("fenglass1", "fenrotor"):
    described = fen_materials[name]
    raw, mat = load(os.path.join(work, name + ".json"))
    header = FORMATS[described["format"]]
    assert {k: mat[k] for k in header} == header, (name, raw)
    assert (mat["width"], mat["height"]) == described["size"] and mat["colour"] is False, (name, raw)
    width, height, pixels = png_pixels(name + ".png")
    assert (width, height) == described["size"], (name, width, height)
    for p in pixels:
        assert any(near(p, c) for c in described["colours"]), (name, p, described["colours"])
    assert len(set(pixels)) == len(described["colours"]), (name, sorted(set(pixels)))

# Fen drawn: every material found (its own in the expansion's archive, kysole
# in the game's), and its picture in its materials' colours (the flat look
# draws each texel as its material holds it): lit, hardly a pixel of another
# colour, and every kind of its colours there.
raw, fen = load(os.path.join(work, "fen.json"))
assert fen["messages"] == [] and fen["textures"] == fen["materials"] == 8, raw
width, height, pixels = png_pixels("fen.png")
lit = [p for p in pixels if p != (0, 0, 0)]
assert len(lit) >= 1000, f"{len(lit)} pixels of Fen lit"
palette = [c for m in fen_materials.values() for c in m["colours"]] + [(0x1F, 0x1F, 0x1F)]  # kysole
others = [p for p in lit if not any(near(p, c) for c in palette)]
assert len(others) * 50 <= len(lit), f"{len(others)} of {len(lit)} lit pixels not Fen's: {sorted(set(others))[:10]}"
for name in ("fenglass1", "fenshell1", "fenrotor"):
    assert any(near(p, c) for p in lit for c in fen_materials[name]["colours"]), f"nothing of {name} drawn"
PY

echo "demo end to end: 1 passed, 0 failed"
