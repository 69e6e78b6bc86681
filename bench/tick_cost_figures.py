#!/usr/bin/env python3
"""A tick's own work outside OpenGL, in instructions per vertex (callgrind).

usage: tick_cost_figures.py BUILD_DIR DATA_DIR

BUILD_DIR is the Linux build (bench/morvane_tick_cost); DATA_DIR holds the
data sets `default` and `large` (bench/morvane_game_data). Runs
morvane_tick_cost under callgrind on each data set, with the 100 ms ticks
and with smooth motion's, counting only its ticks (--toggle-collect on
RunTicks), and prints per tick and per vertex of the character:
  - ApplyFrame (ApplyFrameBetween with smooth motion) without the
    ComputePose it ends with;
  - ComputePose, both calls a tick makes (ApplyFrame's, then the scene's
    own before the camera moves);
  - DrawModel without the GL calls, and the GL calls apart (into a library
    that does nothing: a call and a return each, and the calls DrawModel
    makes to reach them);
  - the whole tick (the rest: the camera, the step's own bookkeeping).
Instruction counts do not depend on what else the machine is doing.
"""
import collections
import os
import re
import subprocess
import sys
import tempfile

build, data = sys.argv[1], sys.argv[2]
program = os.path.join(build, "bench", "morvane_tick_cost")
null_gl = os.path.realpath(os.path.join(build, "bench", "morvane_null_gl.so"))


class Profile:
    """Instructions by function from a callgrind output file (written with
    --compress-strings=no --compress-pos=no): each function's own, the
    inclusive cost of its calls to each other function, and the calls."""

    def __init__(self, path):
        self.own = collections.Counter()
        self.calls = collections.Counter()  # (caller, callee): instructions of those calls
        self.call_counts = collections.Counter()
        self.objects = {}
        self.total = 0
        obj = function = callee = None
        call_pending = False
        with open(path) as f:
            for line in f:
                line = line.rstrip("\n")
                if line.startswith("ob="):
                    obj = line[3:]
                elif line.startswith("fn="):
                    function = line[3:]
                    self.objects[function] = obj
                elif line.startswith("cfn="):
                    callee = line[4:]
                elif line.startswith("calls="):
                    self.call_counts[(function, callee)] += int(line[6:].split()[0])
                    call_pending = True
                elif line.startswith("summary:") or line.startswith("totals:"):
                    self.total = int(line.split()[1])
                elif line[:1].isdigit():
                    cost = int(line.split()[1]) if len(line.split()) > 1 else 0
                    if call_pending:
                        self.calls[(function, callee)] += cost
                        call_pending = False
                    else:
                        self.own[function] += cost

    def named(self, prefix):
        return [f for f in self.objects if f.startswith(prefix)]

    def inclusive(self, prefix):
        """Own and called instructions of the functions named so (none recursive here)."""
        names = set(self.named(prefix))
        return sum(self.own[f] for f in names) + sum(c for (f, _), c in self.calls.items() if f in names)

    def between(self, caller_prefix, callee_prefix):
        """Instructions of the calls from one to the other, and their number."""
        keys = [k for k in self.calls if k[0].startswith(caller_prefix) and k[1].startswith(callee_prefix)]
        return sum(self.calls[k] for k in keys), sum(self.call_counts[k] for k in keys)

    def in_object(self, path):
        return sum(self.own[f] for f, obj in self.objects.items() if obj and os.path.realpath(obj) == path)


def measure(game, smooth):
    with tempfile.TemporaryDirectory(prefix="morvane-callgrind-") as folder:
        out = os.path.join(folder, "callgrind.out")
        command = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out, "--collect-atstart=no",
                   "--toggle-collect=*RunTicks*", "--compress-strings=no", "--compress-pos=no",
                   program, game] + (["--smooth"] if smooth else [])
        result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        if result.returncode != 0:
            sys.exit("%s: status %d\n%s" % (" ".join(command), result.returncode, result.stderr))
        shape = re.search(r"vertices (\d+) faces (\d+) ticks (\d+)", result.stdout)
        if not shape:
            sys.exit("%s printed no shape: %s" % (program, result.stdout))
        return Profile(out), int(shape.group(1)), int(shape.group(2)), int(shape.group(3))


print("Instructions of a tick outside OpenGL (callgrind; the GL library does nothing), a tick and per vertex:")
for name in ("default", "large"):
    game = os.path.join(data, name)
    for smooth in (False, True):
        profile, vertices, faces, ticks = measure(game, smooth)
        apply_name = "TKEYFile::ApplyFrameBetween("
        apply_pose, _ = profile.between(apply_name, "T3DO::ComputePose(")
        apply = profile.inclusive(apply_name) - apply_pose
        pose = profile.inclusive("T3DO::ComputePose(")
        pose_calls = sum(n for (_, callee), n in profile.call_counts.items() if callee.startswith("T3DO::ComputePose("))
        draw = profile.inclusive("TOGLRenderer::DrawModel(")
        gl = profile.in_object(null_gl)
        print("  %s data set (%d vertices, %d faces), %s, %d ticks:"
              % (name, vertices, faces, "smooth motion, a sixtieth of a second a tick" if smooth else "100 ms ticks", ticks))
        rows = [("%s without its ComputePose" % ("ApplyFrameBetween" if smooth else "ApplyFrame"), apply),
                ("ComputePose, %.1f calls a tick" % (pose_calls / ticks), pose),
                ("DrawModel without the GL calls", draw - gl),
                ("the GL calls (doing nothing)", gl),
                ("the whole tick", profile.total)]
        for label, count in rows:
            print("    %-40s %12.0f a tick %9.2f a vertex" % (label + ":", count / ticks, count / ticks / vertices))
