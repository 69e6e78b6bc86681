#!/usr/bin/env python3
"""The saver end to end against its floors, on the X display in DISPLAY.

usage: saver_figures.py BUILD_DIR DATA_DIR

BUILD_DIR is the Linux build (src/morvane, bench/morvane_present_floor,
bench/morvane_draw_floor);
DATA_DIR holds the data sets `default` and `large` (bench/morvane_game_data).
Prints, each measured in this one run:
  - the time from starting the process to its first frame shown (--frames 1:
    until it has shown one frame and ended), the median of several runs, for
    the floor and the saver on each data set with the tour off and on;
  - the CPU time (user and system, every thread of the process) over 600
    ticks, for the saver and two floors: clearing and presenting alone, and
    drawing the same posed triangles with the same textures from arrays
    built before the first tick;
  - the same over 3600 frames, a minute at 60 a second, for the saver with
    smooth motion (/s --smooth: full screen, a tick and a frame every refresh
    of the display, 60 a second on Xvfb; --smooth alone would only store the
    setting) and the two floors ticking 60 times a second
    (--rate 60); and the frames a second each actually presented (its frames
    over its wall time, its start included);
  - the brk calls a second of the saver and the floor once they run (strace).
"""
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

build, data = sys.argv[1], sys.argv[2]
saver = os.path.join(build, "src", "morvane")
floor = os.path.join(build, "bench", "morvane_present_floor")
draw_floor = os.path.join(build, "bench", "morvane_draw_floor")
RUNS = 7


def environment(game, tour):
    """A settings folder of its own for the saver: the data set, the tour on or off."""
    config = tempfile.mkdtemp(prefix="morvane-bench-")
    os.makedirs(os.path.join(config, "morvane"))
    with open(os.path.join(config, "morvane", "settings.ini"), "w") as f:
        f.write("JK_DIR=%s\nTOUR=%d\n" % (game, 1 if tour else 0))
    env = dict(os.environ)
    env["XDG_CONFIG_HOME"] = config
    return env


def run(command, env=None):
    """Wall time, user and system CPU of one run of command (its threads included)."""
    start = time.perf_counter()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, wait_status, usage = os.wait4(process.pid, 0)
    status = os.waitstatus_to_exitcode(wait_status)
    wall = time.perf_counter() - start
    error = process.stderr.read().decode(errors="replace")
    process.stderr.close()
    if status != 0 or error:
        sys.exit("%s: status %d, %s" % (" ".join(command), status, error.strip()))
    return wall, usage.ru_utime, usage.ru_stime


def first_frame(command, env=None):
    return statistics.median(run(command + ["--frames", "1"], env)[0] for _ in range(RUNS)) * 1000


def brk_per_second(command, env=None):
    """brk calls a second once running: over 600 ticks, those after the first 10 seconds."""
    with tempfile.NamedTemporaryFile(mode="r") as out:
        begun = time.time()
        subprocess.run(["strace", "-f", "-qq", "-ttt", "-e", "trace=brk", "-o", out.name] + command +
                       ["--frames", "600"], env=env, check=True, stdout=subprocess.DEVNULL)
        ended = time.time()
        stamps = [float(m.group(1)) for m in re.finditer(r"^\d+\s+(\d+\.\d+) brk\(", out.read(), re.M)]
    settled = begun + 10
    return sum(1 for t in stamps if t >= settled) / (ended - settled)


sets = [(name, os.path.join(data, name)) for name in ("default", "large")]
print("Time to the first frame (median of %d runs, process start to first frame shown and ended):" % RUNS)
floor_ms = first_frame([floor])
print("  floor (window, context, clear, present): %7.1f ms" % floor_ms)
for name, game in sets:
    for tour in (False, True):
        ms = first_frame([saver], environment(game, tour))
        print("  saver, %-7s data set, tour %-3s:       %7.1f ms  (+%.1f ms over the floor)"
              % (name, "on" if tour else "off", ms, ms - floor_ms))


def cpu_table(title, frames, floor_options, saver_options):
    """The CPU time of the saver against the floors over `frames` frames;
    returns each run's frames a second (frames over wall time), by label."""
    rates = {}
    print(title)
    w, fu, fs = run([floor, "--frames", str(frames)] + floor_options)
    rates["floor, clear and present"] = frames / w
    print("  floor, clear and present:          %6.2f s (%.2f user, %.2f system)" % (fu + fs, fu, fs))
    for name, game in sets:
        w, du, ds = run([draw_floor, game, "--frames", str(frames)] + floor_options)
        rates["floor, %s drawn from arrays" % name] = frames / w
        print("  floor, %-7s drawn from arrays:  %6.2f s (%.2f user, %.2f system)" % (name, du + ds, du, ds))
        w, u, s = run([saver, "--frames", str(frames)] + saver_options, environment(game, False))
        rates["saver, %s data set" % name] = frames / w
        print("  saver, %-7s data set:           %6.2f s (%.2f user, %.2f system); %.2fx the drawing floor,"
              " system %.2fx; %.2fx clearing alone" % (name, u + s, u, s, (u + s) / (du + ds), s / ds, (u + s) / (fu + fs)))
    return rates


cpu_table("CPU time over 600 ticks (one minute), user + system:", 600, [], [])
smooth_frames = 3600
rates = cpu_table("CPU time over %d frames (one minute at 60 a second), the saver with --smooth, the floors with"
                  " --rate 60, user + system:" % smooth_frames, smooth_frames, ["--rate", "60"], ["/s", "--smooth"])
print("Frames a second presented over those %d frames (frames / wall time, the start included):" % smooth_frames)
for label, rate in rates.items():
    print("  %-34s %5.1f" % (label + ":", rate))

print("brk calls a second while running (strace, 600 ticks, the first 10 s left out):")
print("  floor: %.1f" % brk_per_second([floor]))
print("  saver, default data set: %.1f" % brk_per_second([saver], environment(sets[0][1], False)))
