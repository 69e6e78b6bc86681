#!/usr/bin/env bash
# Builds the Linux preset and runs the benchmarks once, then prints the
# ratios worth reading: the line reader against counting line feeds with
# memchr; a lookup in the largest archive against one in the smallest; the
# model and animation readers against converting the same numbers with
# std::from_chars; ComputePose against a flat loop of the same arithmetic;
# the peak memory of loading the large model; DrawModel against the same GL
# calls from a flat array, and LoadTextures against reading the same bytes
# (these two draw on Mesa in a hidden window, on an Xvfb of their own, never
# on your display); TLevelRenderer's frame of a level the size of the
# largest community levels at 1280 x 720 against the same triangles from one
# display list, and the time from the level's file to its first frame.
# Then the saver end to end, on a game-sized data set written for the
# purpose (bench/GameDataSet.h) and a 20 times larger character, full screen
# at 1280 x 720 on an Xvfb of its own, against floor programs measured in
# the same run: the time to the first frame against a program that only
# opens the window and presents; the CPU time over a minute of ticks against
# that one and one that draws the same posed triangles from arrays built
# once; and the heap's brk calls; the same with smooth motion (/s --smooth)
# over a minute at 60 frames a second against the floors at --rate 60, and
# the frames a second it presented; and its CPU time over a minute with the
# screen dark (DPMS forced off, or where the X server has no DPMS, as Xvfb
# has not, its window unmapped) against a floor that only waits
# (bench/saver_figures.py says how).
# Last, a tick's own work outside OpenGL in instructions per vertex, counted
# with callgrind on the same data sets: ApplyFrame (ApplyFrameBetween with
# smooth motion), the tick's two ComputePose calls and DrawModel, on a GL
# library that does nothing (bench/tick_cost_figures.py); valgrind is
# installed first when missing.
# Extra arguments go to the benchmark program (e.g. --benchmark_filter=Locate).
# usage: bench.sh [--saver-only | --dark-only | --no-saver | --ticks-only] [BENCHMARK_ARGUMENTS...]
#   --saver-only: the saver end to end; --dark-only: its minute with the
#   screen dark alone; --no-saver: the benchmarks and the tick's
#   instructions; --ticks-only: the tick's instructions
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

benchmarks=1 saver=1 ticks=1 figures=()
case ${1:-} in
  --saver-only) benchmarks=0; ticks=0; shift ;;
  --dark-only) benchmarks=0; ticks=0; figures=(--dark-only); shift ;;
  --no-saver) saver=0; shift ;;
  --ticks-only) benchmarks=0; saver=0; shift ;;
esac

if [ "$ticks" = 1 ]; then
  # shellcheck source=lib/packages.sh
  source scripts/lib/packages.sh
  install_missing_packages bench valgrind
fi

targets=(morvane_bench morvane morvane_game_data morvane_present_floor morvane_draw_floor morvane_tick_cost)
# The dark minute needs only the saver, its data and the floor that waits.
[ ${#figures[@]} -eq 0 ] || targets=(morvane morvane_game_data morvane_present_floor)
cmake --preset linux >/dev/null
cmake --build --preset linux --target "${targets[@]}"

data=build/linux/bench-data
if [ "$saver" = 1 ] || [ "$ticks" = 1 ]; then
  for set in default large; do
    if [ ! -f "$data/$set/Resource/Res2.gob" ] || [ "$data/$set/Resource/Res2.gob" -ot build/linux/bench/morvane_game_data ]; then
      scale=1
      [ "$set" = large ] && scale=20
      build/linux/bench/morvane_game_data "$data/$set" --scale "$scale"
    fi
  done
fi

if [ "$saver" = 1 ]; then
  sh tests/run-with-xvfb.sh --size 1280x720 python3 bench/saver_figures.py "${figures[@]}" build/linux "$data"
  echo
fi

tick_figures() {
  python3 bench/tick_cost_figures.py build/linux "$data"
}
if [ "$benchmarks" = 0 ]; then
  [ "$ticks" = 0 ] || tick_figures
  exit 0
fi

results=$(mktemp)
trap 'rm -f "$results"' EXIT
sh tests/run-with-xvfb.sh build/linux/bench/morvane_bench --benchmark_out="$results" --benchmark_out_format=json "$@"

python3 - "$results" <<'PY'
import json, sys
# Names without the options Google Benchmark appends ("/min_time:3.000",
# "/process_time/real_time").
runs = {b["name"].split("/min_time")[0].split("/process_time")[0]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
print()
baseline = runs.get("BM_MemchrLineFeeds")
for name, label in (("BM_TTextFileReadLine", "TTextFile, a new string a line"),
                    ("BM_TTextFileReadLineReuse", "TTextFile, one string reused")):
    reader = runs.get(name)
    if reader and baseline:
        print("%s: %.1f M lines/s; memchr line feeds: %.1f M lines/s; the reader takes %.2fx the time"
              % (label, reader["items_per_second"] / 1e6, baseline["items_per_second"] / 1e6,
                 baseline["items_per_second"] / reader["items_per_second"]))
small, large = runs.get("BM_LocateResource/100"), runs.get("BM_LocateResource/10000")
if small and large:
    for n in (100, 1000, 10000):
        run = runs.get("BM_LocateResource/%d" % n)
        if run:
            print("LocateResource in %5d members: %.2f us a lookup" % (n, run["per_lookup"] * 1e6))
    print("10000 / 100 members: %.2fx" % (large["per_lookup"] / small["per_lookup"]))
MB = 1e6
for reader_name, baseline_name, label in (
        ("BM_T3DOCreateFromFile", "BM_ModelNumbersFromChars", "T3DO::CreateFromFile"),
        ("BM_TKEYFileLoad", "BM_KeyNumbersFromChars", "TKEYFile")):
    reader, baseline = runs.get(reader_name), runs.get(baseline_name)
    if reader and baseline and "error_occurred" not in reader and "error_occurred" not in baseline:
        print("%s (%.1f MB file): %.1f MB/s; from_chars baseline: %.1f MB/s; the reader takes %.2fx the time"
              % (label, reader["file_MB"], reader["bytes_per_second"] / MB, baseline["bytes_per_second"] / MB,
                 baseline["bytes_per_second"] / reader["bytes_per_second"]))
level, model = runs.get("BM_ReadLevelFile"), runs.get("BM_T3DOCreateFromFile")
if level and model and "error_occurred" not in level and "error_occurred" not in model:
    print("ReadLevelFile (%.1f MB, %d surfaces, %d corners): %.1f MB/s; %.2fx the MB/s of T3DO::CreateFromFile"
          % (level["file_MB"], level["surfaces"], level["corners"], level["bytes_per_second"] / MB,
             level["bytes_per_second"] / model["bytes_per_second"]))
pose, flat = runs.get("BM_ComputePose"), runs.get("BM_PoseFlatLoop")
if pose and flat and "error_occurred" not in flat:
    print("ComputePose: %.2f ns per vertex and level; flat loop: %.2f ns; ComputePose takes %.2fx the time"
          % (pose["per_vertex_level"] * 1e9, flat["per_vertex_level"] * 1e9,
             pose["per_vertex_level"] / flat["per_vertex_level"]))
memory = next((run for name, run in runs.items() if name.startswith("BM_T3DOPeakMemory")), None)
if memory and "error_occurred" not in memory:
    print("Loading the %.1f MB model: peak resident %.1f MB (%.1f MB before the load%s); the model holds %.1f MB"
          % (memory["file_MB"], memory["peak_MB"], memory["rss_before_MB"],
             "" if memory["peak_reset"] else "; peak of the whole process", memory["held_MB"]))
draw, flat = runs.get("BM_DrawModel"), runs.get("BM_DrawFlatArrays")
if draw and flat and "error_occurred" not in draw:
    print("DrawModel, %d vertices: %.2f ms CPU a frame; the same calls from a flat array: %.2f ms; %.2fx"
          % (draw["vertices"], draw["cpu_time"], flat["cpu_time"], draw["cpu_time"] / flat["cpu_time"]))
load, read, convert = (runs.get(n) for n in ("BM_LoadTextures", "BM_ReadMaterialBytes", "BM_ReadAndConvertMaterials"))
if load and read and convert and "error_occurred" not in load:
    print("LoadTextures, 60 of 256 x 256: %.1f ms; reading their bytes: %.1f ms (%.2fx); reading and converting"
          " without OpenGL: %.1f ms (%.2fx)" % (load["cpu_time"], read["cpu_time"], load["cpu_time"] / read["cpu_time"],
                                               convert["cpu_time"], convert["cpu_time"] / read["cpu_time"]))
draw, floor = runs.get("BM_LevelDraw"), runs.get("BM_LevelDrawFloor")
if draw and floor and "error_occurred" not in draw and "error_occurred" not in floor:
    print("TLevelRenderer, %d surfaces, %d corners, %d sectors, %d materials at 1280 x 720: %.2f ms CPU a frame;"
          " the same triangles from one display list: %.2f ms; %.2fx (aim: at most 1.3x)"
          % (draw["surfaces"], draw["corners"], draw["sectors"], draw["materials"], draw["cpu_time"],
             floor["cpu_time"], draw["cpu_time"] / floor["cpu_time"]))
polygons = runs.get("BM_LevelDrawPolygons")
if draw and floor and polygons and "error_occurred" not in polygons:
    print("  the floor's list with one GL_POLYGON a surface, as the renderer compiles them: %.2f ms; %.2fx the floor's"
          % (polygons["cpu_time"], polygons["cpu_time"] / floor["cpu_time"]))
first = next((run for name, run in runs.items() if name.startswith("BM_LevelFirstFrame")), None)
if first and "error_occurred" not in first:
    print("The same level from its file to its first frame: %.1f ms (CPU %.1f ms), of which reading it: %.1f ms"
          % (first["real_time"], first["cpu_time"], first["read_ms"]))
for run in runs.values():
    if run.get("error_occurred"):
        print("%s: %s" % (run["name"], run.get("error_message", "error")))
PY

if [ "$ticks" = 1 ]; then
  echo
  tick_figures
fi
