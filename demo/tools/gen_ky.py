#!/usr/bin/env python3
"""Writes Ky, the demo character, in the game's text formats:

    demo/3do/ky.3do           the model: 15 nodes, one box-built mesh each
    demo/3do/key/kyfall.key   a looping fall: a slow backward somersault,
                              arms windmilling overhead, legs kicking

Both files are checked in; run this again after changing the description
below (python3 demo/tools/gen_ky.py). The material sizes are read from the
material descriptions in demo/mat, so that texture coordinates always cover
exactly one image.

Axes as the game has them: Z up, the figure faces +Y, its right hand is on
+X. Sizes are in model units; Ky stands 0.6 tall, the pelvis at the origin,
which is where the saver's camera looks.
"""

import math
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
DEMO = os.path.dirname(HERE)

COLOUR_SIZE = 64  # a colour material reads as a 64 x 64 image


def material_sizes(mat_dir=os.path.join(DEMO, "mat")):
    """Width and height of every material described in demo/mat (or in
    another folder of descriptions)."""
    sizes = {}
    for name in sorted(os.listdir(mat_dir)):
        if not name.endswith(".txt"):
            continue
        picture = None
        for line in open(os.path.join(mat_dir, name), encoding="ascii"):
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            if words[0] == "colour":
                sizes[words[1]] = (COLOUR_SIZE, COLOUR_SIZE)
            elif words[0] == "picture":
                picture = (int(words[1]), int(words[2]))
            elif words[0] == "material":
                sizes[words[1]] = picture
    return sizes


# ---------------------------------------------------------------------------
# The figure. Every joint is given where it stands in the rest pose; a node's
# offset is its joint less its parent's joint, and its pivot is minus its
# joint, so that each mesh can be written in the rest pose's coordinates.

# name, parent, joint (x, y, z), node type as the game's characters use it
NODES = [
    ("ky_pelvis",    None,           (0.0,    0.0,  0.0),   0x10),
    ("ky_torso",     "ky_pelvis",    (0.0,    0.0,  0.03),  0x01),
    ("ky_head",      "ky_torso",     (0.0,    0.0,  0.19),  0x08),
    ("ky_rupperarm", "ky_torso",     (0.08,   0.0,  0.172), 0x04),
    ("ky_rforearm",  "ky_rupperarm", (0.08,   0.0,  0.075), 0x04),
    ("ky_rhand",     "ky_rforearm",  (0.08,   0.0, -0.03),  0x04),
    ("ky_lupperarm", "ky_torso",     (-0.08,  0.0,  0.172), 0x02),
    ("ky_lforearm",  "ky_lupperarm", (-0.08,  0.0,  0.075), 0x02),
    ("ky_lhand",     "ky_lforearm",  (-0.08,  0.0, -0.03),  0x02),
    ("ky_rthigh",    "ky_pelvis",    (0.034,  0.0, -0.03),  0x40),
    ("ky_rshin",     "ky_rthigh",    (0.034,  0.0, -0.155), 0x40),
    ("ky_rfoot",     "ky_rshin",     (0.034,  0.0, -0.265), 0x40),
    ("ky_lthigh",    "ky_pelvis",    (-0.034, 0.0, -0.03),  0x20),
    ("ky_lshin",     "ky_lthigh",    (-0.034, 0.0, -0.155), 0x20),
    ("ky_lfoot",     "ky_lshin",     (-0.034, 0.0, -0.265), 0x20),
]


def shaded(base):
    """The three shades of a material family on a box: lit from the front
    and from above, darkest behind and below."""
    return {"front": base + "1", "right": base + "2", "left": base + "2",
            "back": base + "3", "top": base + "1", "bottom": base + "3"}


def sides(front, side, back, top, bottom):
    return {"front": front, "right": side, "left": side, "back": back, "top": top, "bottom": bottom}


def box(x, y, z0, z1, bottom_half, top_half, materials, y_offset=(0.0, 0.0)):
    """A box around the vertical line through (x, y), from z0 up to z1, its
    half sizes (along X, along Y) at the bottom and at the top; y_offset
    moves the bottom and the top rectangle along Y (for the feet)."""
    (bx, by), (tx, ty) = bottom_half, top_half
    yb, yt = y + y_offset[0], y + y_offset[1]
    return {"bottom": (x - bx, x + bx, yb - by, yb + by, z0),
            "top": (x - tx, x + tx, yt - ty, yt + ty, z1),
            "materials": materials}


def limb_box(joint_x, z0, z1, bottom_half, top_half, materials):
    return box(joint_x, 0.0, z0, z1, bottom_half, top_half, materials)


def build_meshes():
    meshes = {}
    meshes["ky_pelvis"] = [box(0.0, 0.0, -0.045, 0.035, (0.05, 0.032), (0.052, 0.034),
                               sides("kyhip1", "kyhip2", "kyhip3", "kycloth1", "kypants3"))]
    meshes["ky_torso"] = [box(0.0, 0.0, 0.025, 0.19, (0.05, 0.032), (0.068, 0.038),
                              sides("kychest", "kyside", "kyback", "kycloth1", "kycloth3"))]
    meshes["ky_head"] = [
        box(0.0, 0.0, 0.18, 0.215, (0.016, 0.016), (0.016, 0.016), shaded("kyskin")),   # neck
        box(0.0, -0.001, 0.21, 0.305, (0.034, 0.040), (0.036, 0.041),
            sides("kyface", "kyhside", "kyhback", "kyhair", "kyskin3")),
    ]
    for side, x in (("r", 0.08), ("l", -0.08)):
        meshes[f"ky_{side}upperarm"] = [limb_box(x, 0.07, 0.19, (0.016, 0.017), (0.019, 0.02), shaded("kycloth"))]
        meshes[f"ky_{side}forearm"] = [limb_box(x, -0.03, 0.08, (0.013, 0.014), (0.016, 0.017),
                                                dict(shaded("kyfarm"), top="kycloth2", bottom="kyskin3"))]
        meshes[f"ky_{side}hand"] = [limb_box(x, -0.085, -0.027, (0.008, 0.016), (0.009, 0.018), shaded("kyskin"))]
    for side, x in (("r", 0.034), ("l", -0.034)):
        meshes[f"ky_{side}thigh"] = [limb_box(x, -0.16, -0.02, (0.02, 0.021), (0.026, 0.027), shaded("kypants"))]
        meshes[f"ky_{side}shin"] = [limb_box(x, -0.272, -0.155, (0.017, 0.018), (0.02, 0.021),
                                             dict(shaded("kyshin"), top="kypants2", bottom="kyboot3"))]
        meshes[f"ky_{side}foot"] = [box(x, 0.0, -0.30, -0.262, (0.019, 0.041), (0.018, 0.025),
                                        dict(shaded("kyfoot"), top="kyboot1", bottom="kysole"),
                                        y_offset=(0.019, 0.005))]
    return meshes


# Corners of a box: 0-3 the bottom rectangle, 4-7 the top one, each going
# (x0, y0), (x1, y0), (x1, y1), (x0, y1).
# Each side lists its corners counter-clockwise as seen from outside,
# starting at the bottom left as a viewer outside sees it; its picture is
# drawn upright on it. The left side is the right side's mirror, so that a
# picture of a side shows the front on the right on both.
BOX_SIDES = [
    ("front",  (2, 3, 7, 6), False),
    ("right",  (1, 2, 6, 5), False),
    ("back",   (0, 1, 5, 4), False),
    ("left",   (3, 0, 4, 7), True),
    ("top",    (4, 5, 6, 7), False),   # seen from above, the back at the top of the picture
    ("bottom", (3, 2, 1, 0), False),
]


def box_corners(b):
    x0, x1, y0, y1, z0 = b["bottom"]
    X0, X1, Y0, Y1, z1 = b["top"]
    return [(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0),
            (X0, Y0, z1), (X1, Y0, z1), (X1, Y1, z1), (X0, Y1, z1)]


def sub(a, b):
    return tuple(p - q for p, q in zip(a, b))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def unit(v):
    n = math.sqrt(sum(c * c for c in v))
    return tuple(c / n for c in v)


def num(v, places=6):
    text = f"{v:.{places}f}"
    return "0.000000" if float(text) == 0 else text  # no "-0.000000"


def mesh_text(index, name, boxes, material_index, sizes, out):
    vertices, tex, faces = [], [], []
    tex_index = {}

    def tex_vertex(uv):
        if uv not in tex_index:
            tex_index[uv] = len(tex)
            tex.append(uv)
        return tex_index[uv]

    for b in boxes:
        base = len(vertices)
        corners = box_corners(b)
        vertices.extend(corners)
        for side, quad, mirrored in BOX_SIDES:
            material = b["materials"][side]
            w, h = sizes[material]
            # bottom left, bottom right, top right, top left of the picture
            uvs = [(0, h), (w, h), (w, 0), (0, 0)]
            if mirrored:
                uvs = [(w, h), (0, h), (0, 0), (w, 0)]
            points = [corners[k] for k in quad]
            normal = unit(cross(sub(points[1], points[0]), sub(points[2], points[1])))
            faces.append((material_index[material], [(base + k, tex_vertex(uv)) for k, uv in zip(quad, uvs)],
                          normal))

    # Vertex normals: the mean of the normals of the faces that use a vertex.
    normals = [(0.0, 0.0, 0.0)] * len(vertices)
    for _, corners, normal in faces:
        for v, _ in corners:
            normals[v] = tuple(a + b for a, b in zip(normals[v], normal))
    normals = [unit(n) for n in normals]
    radius = max(math.sqrt(sum(c * c for c in v)) for v in vertices)

    out.append(f"MESH {index}")
    out.append(f"NAME {name}")
    out.append(f"RADIUS {num(radius)}")
    out.append("GEOMETRYMODE\t4")
    out.append("LIGHTINGMODE\t3")
    out.append("TEXTUREMODE\t3")
    out.append("")
    out.append(f"VERTICES {len(vertices)}")
    out.append("")
    out.append("# num:     x:          y:          z:      intensity:")
    for i, v in enumerate(vertices):
        out.append(f"{i:4d}: {num(v[0]):>10} {num(v[1]):>10} {num(v[2]):>10}  0.000000")
    out.append("")
    out.append(f"TEXTURE VERTICES {len(tex)}")
    out.append("")
    out.append("# num:   u:       v:")
    for i, (u, v) in enumerate(tex):
        out.append(f"{i:4d}: {num(u, 2):>7} {num(v, 2):>7}")
    out.append("")
    out.append("VERTEX NORMALS")
    out.append("")
    for i, n in enumerate(normals):
        out.append(f"{i:4d}: {num(n[0]):>10} {num(n[1]):>10} {num(n[2]):>10}")
    out.append("")
    out.append(f"FACES {len(faces)}")
    out.append("")
    out.append("# num:  material:  type:  geo:  light:  tex:  extralight:  verts:")
    for i, (material, corners, _) in enumerate(faces):
        corner_text = " ".join(f"{v:3d},{t:3d}" for v, t in corners)
        out.append(f"{i:4d}: {material:3d}  0x0000  4  3  3  0.000000  {len(corners)} {corner_text}")
    out.append("")
    out.append("FACE NORMALS")
    out.append("")
    for i, (_, _, n) in enumerate(faces):
        out.append(f"{i:4d}: {num(n[0]):>10} {num(n[1]):>10} {num(n[2]):>10}")
    out.append("")
    return radius


def write_model(path, sizes):
    meshes = build_meshes()
    materials = []
    for name, _, _, _ in NODES:
        for b in meshes[name]:
            for side, _, _ in BOX_SIDES:
                if b["materials"][side] not in materials:
                    materials.append(b["materials"][side])
    material_index = {m: i for i, m in enumerate(materials)}

    out = ["# MODEL ky.3do: Ky, the Morvane screen saver's demo character.",
           "# Written by demo/tools/gen_ky.py; change that and run it again rather than",
           "# editing this file.",
           "",
           "SECTION: HEADER",
           "",
           "3DO 2.1",
           "",
           "SECTION: MODELRESOURCE",
           "",
           f"MATERIALS {len(materials)}",
           ""]
    for i, m in enumerate(materials):
        out.append(f"{i:4d}: {m}.mat")
    out.append("")

    body = []
    radius = 0.0
    for index, (name, _, _, _) in enumerate(NODES):
        radius = max(radius, mesh_text(index, name, meshes[name], material_index, sizes, body))

    out += ["SECTION: GEOMETRYDEF",
            "",
            f"RADIUS {num(radius)}",
            "",
            "INSERT OFFSET 0.000000 0.000000 0.000000",
            "",
            "GEOSETS 1",
            "",
            "GEOSET 0",
            "",
            f"MESHES {len(NODES)}",
            ""]
    out += body

    index_of = {name: i for i, (name, _, _, _) in enumerate(NODES)}
    joints = {name: joint for name, _, joint, _ in NODES}
    children = {name: [n for n, parent, _, _ in NODES if parent == name] for name, _, _, _ in NODES}
    out += ["SECTION: HIERARCHYDEF",
            "",
            f"HIERARCHY NODES {len(NODES)}",
            "",
            "# num:  flags:   type:  mesh:  parent:  child:  sibling:  numChildren:"
            "      x:          y:          z:      pitch:      yaw:       roll:"
            "     pivotx:     pivoty:     pivotz:  hnodename:"]
    for i, (name, parent, joint, node_type) in enumerate(NODES):
        parent_joint = joints[parent] if parent else (0.0, 0.0, 0.0)
        offset = sub(joint, parent_joint)
        pivot = tuple(-c for c in joint)
        child = index_of[children[name][0]] if children[name] else -1
        siblings = children[parent] if parent else [name]
        at = siblings.index(name)
        sibling = index_of[siblings[at + 1]] if at + 1 < len(siblings) else -1
        numbers = " ".join(f"{num(v):>10}" for v in offset + (0.0, 0.0, 0.0) + pivot)
        out.append(f"{i:4d}:  0x0000  0x{node_type:04x}  {i:4d}  {index_of[parent] if parent else -1:6d}"
                   f"  {child:6d}  {sibling:7d}  {len(children[name]):11d}  {numbers}  {name}")
    out.append("")
    write_text(path, out)


# ---------------------------------------------------------------------------
# The fall. Every motion is periodic in FRAMES, so that the last frame runs
# on into frame 0. Angles in degrees; t is the frame number.

FRAMES = 48
KEY_STEP = 2  # an entry every KEY_STEP frames; the frames between follow the entry's change per frame


def wave(cycles, t, phase=0.0):
    return math.sin(2 * math.pi * cycles * t / FRAMES + phase)


def pose(name, t):
    """pitch (about X: + tips the node's +Y side up), yaw (about Z), roll
    (about Y: + swings a hanging limb towards -X), at frame t."""
    if name == "ky_pelvis":    # one slow backward somersault per loop, wobbling
        return 360.0 * t / FRAMES, 18 * wave(1, t, 1.0), 12 * wave(1, t)
    if name == "ky_torso":     # arched back, twisting
        return 8 + 10 * wave(2, t), 12 * wave(1, t, 2.0), 6 * wave(3, t)
    if name == "ky_head":      # looking about
        return -12 * wave(2, t, 0.5), 28 * wave(1, t, 2.0), 8 * wave(3, t)
    if name in ("ky_rupperarm", "ky_lupperarm"):   # windmilling overhead, out of step
        sign, lag = (-1, 0.0) if name[3] == "r" else (1, 0.8 * math.pi)
        return 40 * wave(3, t, math.pi / 2 + lag), 0.0, sign * (115 + 35 * wave(3, t, lag))
    if name in ("ky_rforearm", "ky_lforearm"):     # elbows bending, never backwards
        lag = 0.0 if name[3] == "r" else 0.8 * math.pi
        return 35 + 30 * wave(3, t, 1.0 + lag), 0.0, 0.0
    if name in ("ky_rhand", "ky_lhand"):
        lag = 0.0 if name[3] == "r" else 0.8 * math.pi
        return 20 * wave(3, t, 2.0 + lag), 0.0, 0.0
    if name in ("ky_rthigh", "ky_lthigh"):         # kicking, legs apart
        sign, lag = (-1, 0.0) if name[3] == "r" else (1, math.pi)
        return 40 + 35 * wave(2, t, lag), 0.0, sign * 12
    if name in ("ky_rshin", "ky_lshin"):           # knees bending, never backwards
        lag = 0.0 if name[3] == "r" else math.pi
        return -(45 + 40 * wave(2, t, math.pi / 2 + lag)), 0.0, 0.0
    if name in ("ky_rfoot", "ky_lfoot"):
        lag = 0.0 if name[3] == "r" else math.pi
        return 15 * wave(2, t, 1.0 + lag), 0.0, 0.0
    raise KeyError(name)


def fold(angle):
    """An angle as the file holds it: from 0 up to below 360."""
    value = float(num(angle % 360.0))
    return 0.0 if value >= 360.0 else value


def write_key(path):
    joints = {name: joint for name, _, joint, _ in NODES}
    out = ["# KEYFRAME kyfall.key: Ky falls, tumbling backwards and flailing, in a loop.",
           "# Written by demo/tools/gen_ky.py; change that and run it again rather than",
           "# editing this file.",
           "",
           "SECTION: HEADER",
           "",
           "FLAGS  0x0000",
           "TYPE   0xFFFF",
           f"FRAMES {FRAMES}",
           "FPS    10",
           f"JOINTS {len(NODES)}",
           "",
           "SECTION: KEYFRAME NODES",
           "",
           f"NODES {len(NODES)}",
           ""]
    for i, (name, parent, joint, _) in enumerate(NODES):
        offset = sub(joint, joints[parent] if parent else (0.0, 0.0, 0.0))
        keys = list(range(0, FRAMES, KEY_STEP))
        out += [f"NODE {i}", f"MESH NAME {name}", f"ENTRIES {len(keys)}", "",
                "# num:   frame:   flags:          x:          y:          z:      pitch:        yaw:       roll:",
                "#                                dx:         dy:         dz:     dpitch:       dyaw:      droll:"]
        for k, t in enumerate(keys):
            now = [fold(a) for a in pose(name, t)]
            after = [fold(a) for a in pose(name, t + KEY_STEP)]
            # the shorter way round, spread over the frames up to the next entry
            change = [((b - a + 180.0) % 360.0 - 180.0) / KEY_STEP for a, b in zip(now, after)]
            values = " ".join(f"{num(v):>10}" for v in list(offset) + now)
            deltas = " ".join(f"{num(v, 7):>10}" for v in [0.0, 0.0, 0.0] + change)
            out.append(f"{k:5d}: {t:8d}   0x0000 {values}")
            out.append(f"{'':24} {deltas}")
        out.append("")
    write_text(path, out)


def write_text(path, lines):
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines).rstrip("\n") + "\n")


def main():
    sizes = material_sizes()
    write_model(os.path.join(DEMO, "3do", "ky.3do"), sizes)
    write_key(os.path.join(DEMO, "3do", "key", "kyfall.key"))


if __name__ == "__main__":
    main()
