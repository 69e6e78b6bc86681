#!/usr/bin/env python3
"""Writes Pim, the demo's second character, in the game's text formats:

    demo/3do/pim.3do              a three-legged probe droid: 10 nodes
    demo/3do/key/pimhover.key     hovering on the spot: bobbing, looking about
    demo/3do/key/pimturn.key      turning once round on its legs, a step each

Its node names are its own (pim_...), so that Ky's fall fits nothing of
Pim's and Pim's animations fit nothing of Ky's: the saver's tour pairs each
character only with animations made for it.

All three files are checked in; run this again after changing the description
below (python3 demo/tools/gen_pim.py). It builds on demo/tools/gen_ky.py's
boxes and text layout, and reads the material sizes from demo/mat the same
way.

Axes as the game has them: Z up, the droid looks along +Y. It stands about
0.4 units tall on its three feet, the middle of its body at the origin, which
is where the saver's camera looks.
"""

import math
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ left among the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_ky as ky  # noqa: E402

DEMO = ky.DEMO


# ---------------------------------------------------------------------------
# The droid. Each node is built in a frame of its own: `joint` is where it
# turns, in the coordinates its mesh is written in; `yaw` turns the whole
# node about Z in the rest pose. The three legs are one leg, built pointing
# along +Y, turned to their places: one at the back, two in front at the
# sides.

LEG_ANGLES = {"back": 180.0, "right": -60.0, "left": 60.0}  # yaw of each leg from +Y

HIP = (0.0, 0.065, -0.035)
KNEE = (0.0, 0.13, -0.10)

# name, parent, joint, rest yaw, node type
NODES = [("pim_body", None, (0.0, 0.0, 0.0), 0.0, 0x01),
         ("pim_dome", "pim_body", (0.0, 0.0, 0.04), 0.0, 0x08),
         ("pim_eye", "pim_dome", (0.0, 0.05, 0.075), 0.0, 0x08),
         ("pim_antenna", "pim_dome", (0.025, -0.02, 0.10), 0.0, 0x08)]
for side, yaw in LEG_ANGLES.items():
    leg_type = {"back": 0x20, "right": 0x40, "left": 0x20}[side]
    NODES.append((f"pim_leg{side}", "pim_body", HIP, yaw, leg_type))
    NODES.append((f"pim_foot{side}", f"pim_leg{side}", KNEE, 0.0, leg_type))


def turned(point, yaw):
    """A point turned about Z by yaw degrees (counter-clockwise from above)."""
    s, c = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
    return (c * point[0] - s * point[1], s * point[0] + c * point[1], point[2])


def rest_offset(name, nodes=NODES):
    """Where a node's joint lies in its parent's frame: a node turned at rest
    carries its joint round with it; the parent's frame is the one its own
    mesh is written in."""
    _, parent, joint, yaw, _ = next(n for n in nodes if n[0] == name)
    parent_joint = next(n[2] for n in nodes if n[0] == parent) if parent else (0.0, 0.0, 0.0)
    return ky.sub(turned(joint, yaw), parent_joint)


def slanted_box(bottom_centre, top_centre, z0, z1, bottom_half, top_half, materials):
    """A box whose bottom rectangle (at z0) and top one (at z1) are centred
    on different points: a strut leaning from one to the other. Its sides
    stay flat, each spanning two parallel edges."""
    (bx, by), (tx, ty) = bottom_half, top_half
    return {"bottom": (bottom_centre[0] - bx, bottom_centre[0] + bx, bottom_centre[1] - by, bottom_centre[1] + by, z0),
            "top": (top_centre[0] - tx, top_centre[0] + tx, top_centre[1] - ty, top_centre[1] + ty, z1),
            "materials": materials}


def build_meshes():
    shell = ky.shaded("pimshell")
    panel = ky.sides("pimpanel1", "pimpanel2", "pimpanel3", "pimshell1", "pimdark")
    meshes = {
        "pim_body": [ky.box(0.0, 0.0, -0.05, 0.04, (0.06, 0.06), (0.08, 0.08), panel)],
        "pim_dome": [ky.box(0.0, 0.0, 0.04, 0.11, (0.075, 0.075), (0.04, 0.04),
                            ky.sides("pimdome1", "pimdome2", "pimdome3", "pimshell1", "pimdark"))],
        "pim_eye": [ky.box(0.0, 0.075, 0.06, 0.09, (0.02, 0.03), (0.02, 0.03),
                           dict(shell, front="pimlens", bottom="pimdark"))],
        "pim_antenna": [ky.box(0.025, -0.02, 0.095, 0.19, (0.004, 0.004), (0.003, 0.003), shell),
                        ky.box(0.025, -0.02, 0.19, 0.205, (0.008, 0.008), (0.006, 0.006),
                               ky.sides("pimtip", "pimtip", "pimtip", "pimtip", "pimdark"))],
    }
    for side in LEG_ANGLES:
        meshes[f"pim_leg{side}"] = [slanted_box((0.0, 0.125), (0.0, 0.068), -0.105, -0.028, (0.01, 0.01), (0.013, 0.013),
                                                dict(shell, bottom="pimdark", top="pimdark"))]
        meshes[f"pim_foot{side}"] = [
            slanted_box((0.0, 0.15), (0.0, 0.13), -0.185, -0.095, (0.008, 0.008), (0.01, 0.01),
                        dict(ky.shaded("pimshell"), top="pimdark", bottom="pimdark")),
            ky.box(0.0, 0.15, -0.2, -0.185, (0.018, 0.022), (0.016, 0.02),
                   ky.sides("pimdark", "pimdark", "pimdark", "pimdark", "pimpad")),
        ]
    return meshes


# What the generated files say of themselves in their first lines.
PIM_MODEL_TITLE = "pim.3do: Pim, a three-legged probe droid of the Morvane screen saver's demo."
GENERATOR = "demo/tools/gen_pim.py"


def write_model(path, sizes, nodes=NODES, meshes=None, title=PIM_MODEL_TITLE, generator=GENERATOR):
    """The model of `nodes` (name, parent, joint, rest yaw, node type), each
    with its boxes in `meshes` (Pim's when none are given)."""
    meshes = meshes or build_meshes()
    materials = []
    for name, _, _, _, _ in nodes:
        for b in meshes[name]:
            for side, _, _ in ky.BOX_SIDES:
                if b["materials"][side] not in materials:
                    materials.append(b["materials"][side])
    material_index = {m: i for i, m in enumerate(materials)}

    out = [f"# MODEL {title}",
           f"# Written by {generator}; change that and run it again rather than",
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
    for index, (name, _, _, _, _) in enumerate(nodes):
        radius = max(radius, ky.mesh_text(index, name, meshes[name], material_index, sizes, body))

    out += ["SECTION: GEOMETRYDEF",
            "",
            f"RADIUS {ky.num(radius)}",
            "",
            "INSERT OFFSET 0.000000 0.000000 0.000000",
            "",
            "GEOSETS 1",
            "",
            "GEOSET 0",
            "",
            f"MESHES {len(nodes)}",
            ""]
    out += body

    index_of = {n[0]: i for i, n in enumerate(nodes)}
    children = {n[0]: [c[0] for c in nodes if c[1] == n[0]] for n in nodes}
    out += ["SECTION: HIERARCHYDEF",
            "",
            f"HIERARCHY NODES {len(nodes)}",
            "",
            "# num:  flags:   type:  mesh:  parent:  child:  sibling:  numChildren:"
            "      x:          y:          z:      pitch:      yaw:       roll:"
            "     pivotx:     pivoty:     pivotz:  hnodename:"]
    for i, (name, parent, joint, yaw, node_type) in enumerate(nodes):
        child = index_of[children[name][0]] if children[name] else -1
        siblings = children[parent] if parent else [name]
        at = siblings.index(name)
        sibling = index_of[siblings[at + 1]] if at + 1 < len(siblings) else -1
        pivot = tuple(-c for c in joint)
        numbers = " ".join(f"{ky.num(v):>10}" for v in rest_offset(name, nodes) + (0.0, ky.fold(yaw), 0.0) + pivot)
        out.append(f"{i:4d}:  0x0000  0x{node_type:04x}  {i:4d}  {index_of[parent] if parent else -1:6d}"
                   f"  {child:6d}  {sibling:7d}  {len(children[name]):11d}  {numbers}  {name}")
    out.append("")
    ky.write_text(path, out)


# ---------------------------------------------------------------------------
# The animations. Each gives, for every node and frame, a move (dx, dy, dz)
# from the node's rest offset and its angles (pitch, yaw, roll) on top of its
# rest yaw. Every motion is periodic in the animation's frames, so that the
# last frame runs on into frame 0. Angles in degrees.

KEY_STEP = 2


def wave(frames, cycles, t, phase=0.0):
    return math.sin(2 * math.pi * cycles * t / frames + phase)


# Where each leg's part of a cycle begins, as a fraction of the cycle.
LEG_PHASE = {"back": 0.0, "right": 1 / 3, "left": 2 / 3}


def hover(name, t, frames):
    """Hovering on the spot: the body bobs and sways, the dome looks left
    and right, the lens nods, the antenna whips, the legs dangle and flex."""
    if name == "pim_body":
        return (0.0, 0.0, 0.012 * wave(frames, 1, t)), (4 * wave(frames, 1, t, 1.0), 0.0, 3 * wave(frames, 2, t))
    if name == "pim_dome":
        return (0.0, 0.0, 0.0), (0.0, 35 * wave(frames, 1, t, 0.5), 0.0)
    if name == "pim_eye":
        return (0.0, 0.0, 0.0), (8 * wave(frames, 2, t), 0.0, 0.0)
    if name == "pim_antenna":
        return (0.0, 0.0, 0.0), (10 * wave(frames, 2, t, 1.0), 0.0, 12 * wave(frames, 1, t))
    side = name[len("pim_leg"):] if name.startswith("pim_leg") else name[len("pim_foot"):]
    if name.startswith("pim_leg"):    # hanging lower as the body rises
        return (0.0, 0.0, 0.0), (-8 * wave(frames, 1, t) + 4 * wave(frames, 2, t, 2 * math.pi * LEG_PHASE[side]),
                                 0.0, 0.0)
    return (0.0, 0.0, 0.0), (12 * wave(frames, 1, t, 0.7), 0.0, 0.0)


def lift(t, frames, phase):
    """How high a leg is raised, from 0 to 1: three cycles a loop, each leg
    stepping in its own third of every cycle and resting on the others, so
    that two feet are always down."""
    u = (3 * t / frames - phase) % 1.0
    return math.sin(3 * math.pi * u) ** 2 if u < 1 / 3 else 0.0


def turn(name, t, frames):
    """One turn round on the spot per loop: the body turns, each leg steps
    in its turn (raised outwards, its foot kept pointing down), the dome
    looks ahead into the turn and the lens sweeps."""
    if name == "pim_body":
        return (0.0, 0.0, 0.004 * wave(frames, 3, t)), (0.0, 360.0 * t / frames, 0.0)
    if name == "pim_dome":
        return (0.0, 0.0, 0.0), (0.0, 20 + 8 * wave(frames, 3, t), 0.0)
    if name == "pim_eye":
        return (0.0, 0.0, 0.0), (5 * wave(frames, 1, t), 0.0, 0.0)
    if name == "pim_antenna":
        return (0.0, 0.0, 0.0), (-6 + 4 * wave(frames, 3, t), 0.0, -8 + 4 * wave(frames, 3, t, 1.0))
    side = name[len("pim_leg"):] if name.startswith("pim_leg") else name[len("pim_foot"):]
    step = lift(t, frames, LEG_PHASE[side])
    if name.startswith("pim_leg"):
        return (0.0, 0.0, 0.0), (25 * step, 0.0, 0.0)
    return (0.0, 0.0, 0.0), (-20 * step, 0.0, 0.0)


def write_key(path, title, motion, frames, fps, nodes=NODES, generator=GENERATOR):
    """An animation of `nodes`: `motion(name, t, frames)` gives each node's
    move and angles at frame t."""
    out = [f"# KEYFRAME {os.path.basename(path)}: {title}",
           f"# Written by {generator}; change that and run it again rather than",
           "# editing this file.",
           "",
           "SECTION: HEADER",
           "",
           "FLAGS  0x0000",
           "TYPE   0xFFFF",
           f"FRAMES {frames}",
           f"FPS    {fps}",
           f"JOINTS {len(nodes)}",
           "",
           "SECTION: KEYFRAME NODES",
           "",
           f"NODES {len(nodes)}",
           ""]

    def at(name, t, rest, yaw):
        """The entry's values as the file holds them, rounded as written, so
        that the changes spread from them meet the next entry exactly."""
        move, angles = motion(name, t, frames)
        return ([float(ky.num(r + m)) for r, m in zip(rest, move)],
                [ky.fold(a) for a in (angles[0], yaw + angles[1], angles[2])])

    for i, (name, _, _, yaw, _) in enumerate(nodes):
        rest = rest_offset(name, nodes)
        keys = list(range(0, frames, KEY_STEP))
        out += [f"NODE {i}", f"MESH NAME {name}", f"ENTRIES {len(keys)}", "",
                "# num:   frame:   flags:          x:          y:          z:      pitch:        yaw:       roll:",
                "#                                dx:         dy:         dz:     dpitch:       dyaw:      droll:"]
        for k, t in enumerate(keys):
            place, angles = at(name, t, rest, yaw)
            place_after, angles_after = at(name, t + KEY_STEP, rest, yaw)
            # Positions straight on; angles the shorter way round; both spread
            # over the frames up to the next entry.
            moves = [(b - a) / KEY_STEP for a, b in zip(place, place_after)]
            turns = [((b - a + 180.0) % 360.0 - 180.0) / KEY_STEP for a, b in zip(angles, angles_after)]
            values = " ".join(f"{ky.num(v):>10}" for v in place + angles)
            deltas = " ".join(f"{ky.num(v, 7):>10}" for v in moves + turns)
            out.append(f"{k:5d}: {t:8d}   0x0000 {values}")
            out.append(f"{'':24} {deltas}")
        out.append("")
    ky.write_text(path, out)


def main():
    sizes = ky.material_sizes()
    write_model(os.path.join(DEMO, "3do", "pim.3do"), sizes)
    write_key(os.path.join(DEMO, "3do", "key", "pimhover.key"),
              "Pim hovers on the spot, bobbing and looking about, in a loop.", hover, 40, 10)
    write_key(os.path.join(DEMO, "3do", "key", "pimturn.key"),
              "Pim turns once round on the spot, stepping leg after leg, in a loop.", turn, 60, 10)


if __name__ == "__main__":
    main()
