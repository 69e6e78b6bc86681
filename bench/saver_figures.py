#!/usr/bin/env python3
"""The saver end to end against its floors, on the X display in DISPLAY.

usage: saver_figures.py [--dark-only] BUILD_DIR DATA_DIR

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
  - the CPU time over a minute with the screen dark, for the saver (with
    and without smooth motion) against the floor that only waits (the
    present floor, which presents nothing while dark: its window's ticks
    alone): the display powered down where the X server has DPMS (xset dpms
    force off), else the window unmapped, which the saver takes as dark the
    same way (Xvfb has no DPMS);
  - the brk calls a second of the saver and the floor once they run (strace).
With --dark-only, the minute with the screen dark alone.
"""
import os
import re
import signal
import statistics
import subprocess
import sys
import tempfile
import time

arguments = sys.argv[1:]
dark_only = arguments[:1] == ["--dark-only"]
if dark_only:
    arguments = arguments[1:]
build, data = arguments[0], arguments[1]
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


def cpu_seconds(pid):
    """The CPU seconds of a running process so far, every thread of it: the
    scheduler's count in nanoseconds (schedstat), as a process that only
    waits uses a few of the 10 ms steps /proc/PID/stat counts in."""
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
                total += int(f.read().split()[0])
        except FileNotFoundError:
            pass  # a thread that ended meanwhile
    return total / 1e9


def dark_minute(command, env=None, seconds=60):
    """The CPU seconds of `command` over `seconds` once its screen went dark,
    and how it went dark."""
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        found = subprocess.run(["xdotool", "search", "--sync", "--classname", "^morvane$"], capture_output=True,
                               text=True, timeout=60, check=True)
        window = found.stdout.split()[0]
        time.sleep(3)  # the load and the first frames
        # xset says so and ends well where the server has no DPMS: asked first.
        if "DPMS is" in subprocess.run(["xset", "q"], capture_output=True, text=True).stdout:
            subprocess.run(["xset", "dpms", "force", "off"], check=True)
            how, undo = "the display powered down (DPMS)", ["xset", "dpms", "force", "on"]
        else:
            how, undo = "the window unmapped, as this X server has no DPMS", None
            subprocess.run(["xdotool", "windowunmap", window], check=True)
        time.sleep(1)  # the saver has seen it
        before = cpu_seconds(process.pid)
        time.sleep(seconds)
        used = cpu_seconds(process.pid) - before
        if undo:
            subprocess.run(undo, check=True)
    finally:
        process.send_signal(signal.SIGTERM)
        status = process.wait(timeout=30)
    error = process.stderr.read().decode(errors="replace")
    process.stderr.close()
    if status != 0 or error:
        sys.exit("%s: status %d, %s" % (" ".join(command), status, error.strip()))
    return used, how


def running_figures():
    """The first frame, the CPU time and frames a second while drawing."""
    print("Time to the first frame (median of %d runs, process start to first frame shown and ended):" % RUNS)
    floor_ms = first_frame([floor])
    print("  floor (window, context, clear, present): %7.1f ms" % floor_ms)
    for name, game in sets:
        for tour in (False, True):
            ms = first_frame([saver], environment(game, tour))
            print("  saver, %-7s data set, tour %-3s:       %7.1f ms  (+%.1f ms over the floor)"
                  % (name, "on" if tour else "off", ms, ms - floor_ms))

    cpu_table("CPU time over 600 ticks (one minute), user + system:", 600, [], [])
    smooth_frames = 3600
    rates = cpu_table("CPU time over %d frames (one minute at 60 a second), the saver with --smooth, the floors with"
                      " --rate 60, user + system:" % smooth_frames, smooth_frames, ["--rate", "60"], ["/s", "--smooth"])
    print("Frames a second presented over those %d frames (frames / wall time, the start included):" % smooth_frames)
    for label, rate in rates.items():
        print("  %-34s %5.1f" % (label + ":", rate))


def dark_figures():
    """The CPU time over a minute with the screen dark."""
    floor_dark, how = dark_minute([floor, "--frames", "2147483647"])
    print("CPU time over a minute with the screen dark (%s), user + system:" % how)
    print("  floor, waiting (its window's ticks alone): %6.3f s" % floor_dark)
    for label, options in (("saver, default data set:", []), ("saver, default data set, /s --smooth:", ["/s", "--smooth"])):
        used, _ = dark_minute([saver] + options, environment(sets[0][1], False))
        print("  %-42s %6.3f s; %.2fx the floor (aim: at most 1.1x)" % (label, used, used / max(floor_dark, 0.001)))


def brk_figures():
    """The heap's growth calls while running."""
    print("brk calls a second while running (strace, 600 ticks, the first 10 s left out):")
    print("  floor: %.1f" % brk_per_second([floor]))
    print("  saver, default data set: %.1f" % brk_per_second([saver], environment(sets[0][1], False)))


if not dark_only:
    running_figures()
dark_figures()
if not dark_only:
    brk_figures()
