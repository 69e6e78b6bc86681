#!/usr/bin/env python3
"""Writes Fen, the demo expansion's character, in the game's text formats:

    demo/mots/3do/fen.3do             a small hovering lantern-bot: 9 nodes
    demo/mots/3do/key/fenhover.key    hovering on the spot, its rotor spinning
    demo/mots/3do/key/fenwave.key     waving its right arm, its rotor spinning

Fen belongs to the demo's expansion folder (demo-mots/Resource/JKMRES.GOO
in the build folder), not to the game's: it is the character the expansion
adds to the cast. Its node names are its own (fen_...), so that neither
Ky's fall nor Pim's hover and turn fit it, and its animations fit neither of
them. Its materials are described in demo/mots/mat, in 16-bit colours.

All three files are checked in; run this again after changing the
description below (python3 demo/tools/gen_fen.py). It builds on gen_ky.py's
boxes and on gen_pim.py's model and animation writers.

Axes as the game has them: Z up, Fen looks along +Y, its right arm on +X.
It is about 0.3 units tall, the middle of its lantern at the origin, which
is where the saver's camera looks.
"""

import math
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ left among the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_ky as ky  # noqa: E402
import gen_pim as pim  # noqa: E402

MOTS = os.path.join(ky.DEMO, "mots")
GENERATOR = "demo/tools/gen_fen.py"

# ---------------------------------------------------------------------------
# The lantern-bot: a lantern of glowing panes, a cap with a rotor spinning
# above it, a base with a pendant hanging under it, and two short arms.

ARM_X = 0.062  # where each arm hangs from, either side of the lantern
ARM_LENGTH = 0.05

# name, parent, joint, rest yaw, node type
NODES = [("fen_body", None, (0.0, 0.0, 0.0), 0.0, 0x01),
         ("fen_cap", "fen_body", (0.0, 0.0, 0.06), 0.0, 0x08),
         ("fen_rotor", "fen_cap", (0.0, 0.0, 0.125), 0.0, 0x08),
         ("fen_base", "fen_body", (0.0, 0.0, -0.06), 0.0, 0x10),
         ("fen_tail", "fen_base", (0.0, 0.0, -0.085), 0.0, 0x10),
         ("fen_armright", "fen_body", (ARM_X, 0.0, 0.0), 0.0, 0x04),
         ("fen_handright", "fen_armright", (ARM_X, 0.0, -ARM_LENGTH), 0.0, 0x04),
         ("fen_armleft", "fen_body", (-ARM_X, 0.0, 0.0), 0.0, 0x02),
         ("fen_handleft", "fen_armleft", (-ARM_X, 0.0, -ARM_LENGTH), 0.0, 0x02)]


def build_meshes():
    shell = ky.shaded("fenshell")
    rotor = ky.sides("fenrotor", "fenrotor", "fenrotor", "fenrotor", "fenrotor")
    meshes = {
        "fen_body": [ky.box(0.0, 0.0, -0.06, 0.06, (0.05, 0.05), (0.05, 0.05),
                            ky.sides("fenglass1", "fenglass2", "fenglass3", "fenshell1", "fenshell3"))],
        "fen_cap": [ky.box(0.0, 0.0, 0.06, 0.10, (0.062, 0.062), (0.025, 0.025), shell),
                    ky.box(0.0, 0.0, 0.10, 0.125, (0.012, 0.012), (0.01, 0.01), shell)],
        # A hub and two blades across it, one a little above the other.
        "fen_rotor": [ky.box(0.0, 0.0, 0.125, 0.135, (0.01, 0.01), (0.01, 0.01), shell),
                      ky.box(0.0, 0.0, 0.135, 0.141, (0.095, 0.012), (0.095, 0.012), rotor),
                      ky.box(0.0, 0.0, 0.141, 0.147, (0.012, 0.095), (0.012, 0.095), rotor)],
        "fen_base": [ky.box(0.0, 0.0, -0.085, -0.06, (0.04, 0.04), (0.062, 0.062),
                            dict(shell, top="fenshell3", bottom="kysole"))],
        # A cord and a glowing bead at its end.
        "fen_tail": [ky.box(0.0, 0.0, -0.125, -0.085, (0.005, 0.005), (0.005, 0.005), shell),
                     ky.box(0.0, 0.0, -0.15, -0.125, (0.014, 0.014), (0.012, 0.012),
                            ky.sides("fenglass1", "fenglass2", "fenglass3", "fenglass1", "fenglass3"))],
    }
    for side, x in (("right", ARM_X), ("left", -ARM_X)):
        meshes[f"fen_arm{side}"] = [ky.box(x, 0.0, -ARM_LENGTH, 0.008, (0.008, 0.008), (0.01, 0.01), shell)]
        meshes[f"fen_hand{side}"] = [ky.box(x, 0.0, -ARM_LENGTH - 0.022, -ARM_LENGTH + 0.002, (0.011, 0.014),
                                            (0.009, 0.011), shell)]
    return meshes


# ---------------------------------------------------------------------------
# The animations: for every node and frame, a move (dx, dy, dz) from the
# node's rest offset and its angles (pitch, yaw, roll), as gen_pim.py's
# writer takes them. Every motion is periodic in the animation's frames.

def wave(frames, cycles, t, phase=0.0):
    return pim.wave(frames, cycles, t, phase)


def hover(name, t, frames):
    """Hovering on the spot: the lantern bobs and sways, the rotor spins
    three times round a loop, the arms swing out of step, the pendant swings
    behind the sway."""
    if name == "fen_body":
        return (0.0, 0.0, 0.01 * wave(frames, 1, t)), (5 * wave(frames, 1, t, 1.0), 0.0, 4 * wave(frames, 2, t))
    if name == "fen_rotor":
        return (0.0, 0.0, 0.0), (0.0, 3 * 360.0 * t / frames, 0.0)
    if name == "fen_tail":
        return (0.0, 0.0, 0.0), (-12 * wave(frames, 1, t, 2.0), 0.0, -10 * wave(frames, 2, t, 1.0))
    if name in ("fen_armright", "fen_armleft"):
        sign, lag = (-1, 0.0) if name.endswith("right") else (1, math.pi)
        return (0.0, 0.0, 0.0), (20 * wave(frames, 1, t, lag), 0.0, sign * (12 + 6 * wave(frames, 2, t, lag)))
    if name in ("fen_handright", "fen_handleft"):
        lag = 0.0 if name.endswith("right") else math.pi
        return (0.0, 0.0, 0.0), (15 * wave(frames, 2, t, 1.0 + lag), 0.0, 0.0)
    return (0.0, 0.0, 0.0), (0.0, 0.0, 0.0)


def greet(name, t, frames):
    """Waving: the right arm held up and out, its hand waving twice a loop,
    the lantern leaning into it, the rotor spinning twice round."""
    if name == "fen_body":
        return (0.0, 0.0, 0.006 * wave(frames, 2, t)), (0.0, 8 * wave(frames, 1, t), -6 + 3 * wave(frames, 2, t))
    if name == "fen_rotor":
        return (0.0, 0.0, 0.0), (0.0, 2 * 360.0 * t / frames, 0.0)
    if name == "fen_tail":
        return (0.0, 0.0, 0.0), (0.0, 0.0, 8 * wave(frames, 2, t, 2.0))
    if name == "fen_armright":
        return (0.0, 0.0, 0.0), (10 * wave(frames, 2, t), 0.0, -(130 + 15 * wave(frames, 2, t)))
    if name == "fen_handright":
        return (0.0, 0.0, 0.0), (0.0, 0.0, 35 * wave(frames, 2, t, 1.0))
    if name == "fen_armleft":
        return (0.0, 0.0, 0.0), (8 * wave(frames, 1, t), 0.0, 8 + 4 * wave(frames, 2, t))
    return (0.0, 0.0, 0.0), (0.0, 0.0, 0.0)


def main():
    sizes = ky.material_sizes()
    sizes.update(ky.material_sizes(os.path.join(MOTS, "mat")))
    pim.write_model(os.path.join(MOTS, "3do", "fen.3do"), sizes, NODES, build_meshes(),
                    "fen.3do: Fen, a hovering lantern-bot of the Morvane screen saver's demo expansion.",
                    GENERATOR)
    pim.write_key(os.path.join(MOTS, "3do", "key", "fenhover.key"),
                  "Fen hovers on the spot, swaying, its rotor spinning, in a loop.", hover, 40, 10, NODES,
                  GENERATOR)
    pim.write_key(os.path.join(MOTS, "3do", "key", "fenwave.key"),
                  "Fen waves its right arm, its rotor spinning, in a loop.", greet, 30, 10, NODES, GENERATOR)


if __name__ == "__main__":
    main()
