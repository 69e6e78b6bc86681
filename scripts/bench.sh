#!/usr/bin/env bash
# Builds the Linux preset and runs the benchmarks once, then prints the two
# ratios worth reading: the line reader against counting line feeds with
# memchr, and a lookup in the largest archive against one in the smallest.
# Extra arguments go to the benchmark program (e.g. --benchmark_filter=Locate).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

cmake --preset linux >/dev/null
cmake --build --preset linux --target morvane_bench

results=$(mktemp)
trap 'rm -f "$results"' EXIT
build/linux/bench/morvane_bench --benchmark_out="$results" --benchmark_out_format=json "$@"

python3 - "$results" <<'PY'
import json, sys
runs = {b["name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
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
PY
