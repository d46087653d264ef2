#!/usr/bin/env bash
# Whole-process cost of lobemap-array beside its peers (lobemap_array_peer): a plain C++ program
# written from the README's formulas, one direction at a time with the C library's functions,
# and the vector floor, the same formulas with SLEEF's vector functions on as many threads as
# the tool. On a mast of 16 or 32 panels read from one vendor-style file (every 0.1 degree in
# both cuts): the horizontal and vertical diagrams at 0.5 and 0.1 degrees, the azimuth x
# elevation grid at 1 and 0.1 degrees with its peak memory, and whether the tool's CSVs are
# the plain peer's byte for byte.
#
# usage: bench/array.sh [BUILD_DIR] [RUNS] [THREADS]
#   BUILD_DIR  holds lobemap-array and bench/lobemap_array_peer (default build-bench)
#   RUNS       timed runs of each short command (default 10; the 0.1-degree grid takes 3)
#   THREADS    threads of the threaded runs (default 8)
set -euo pipefail

build=${1:-build-bench}
runs=${2:-10}
threads=${3:-8}
tool=$(cd "$build" && pwd)/lobemap-array
peer=$(cd "$build" && pwd)/bench/lobemap_array_peer
for program in "$tool" "$peer"; do
  [ -x "$program" ] || { echo "array.sh: no program at $program" >&2; exit 2; }
done
command -v hyperfine >/dev/null || { echo "array.sh: hyperfine is needed" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "array.sh: GNU time (/usr/bin/time) is needed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=bench/bench_lib.sh
. "$(dirname "$0")/bench_lib.sh"
cd "$work"
write_panel panel.msi
mast 16 >mast16.toml
mast 32 >mast32.toml

check() {
  local antennas=$1 step=$2
  # Both CSVs to standard output, as the peers write them: a file is synced to the disk before
  # it is renamed into place, which would time the disk.
  "$tool" "mast$antennas.toml" --step "$step" --csv - --vertical-csv - >tool.csv 2>warn.txt
  [ ! -s warn.txt ] || { echo "array.sh: the tool warns:" >&2; cat warn.txt >&2; exit 1; }
  "$peer" plain panel.msi "$antennas" "$step" >plain.csv
  "$peer" vector panel.msi "$antennas" "$step" "$threads" >floor.csv
  echo "$antennas antennas at $step deg: $(($(wc -l <tool.csv) - 2)) rows," \
    "$(diff tool.csv plain.csv | grep -c '^<' || true) differ from the plain peer's," \
    "$(diff tool.csv floor.csv | grep -c '^<' || true) from the floor's"
}

compare() {
  local title=$1 n=$2
  shift 2
  echo "== $title"
  hyperfine --shell=none --output=pipe --warmup 1 --runs "$n" --style basic "$@" |
    grep -E 'Time|±|faster|Benchmark'
}

q() { printf '%q ' "$@"; }

echo "$(nproc) cores, load average $(cut -d' ' -f1 /proc/loadavg); $threads threads for the threaded runs"
for mast_and_step in "16 0.5" "32 0.1"; do
  set -- $mast_and_step
  check "$1" "$2"
  compare "diagrams, $1 antennas at $2 deg: the tool on 1 thread, the plain peer, the tool on $threads, the floor on 1 and $threads" "$runs" \
    "$(q "$tool" -j 1 "mast$1.toml" --step "$2" --csv - --vertical-csv -)" \
    "$(q "$peer" plain panel.msi "$1" "$2")" \
    "$(q "$tool" -j "$threads" "mast$1.toml" --step "$2" --csv - --vertical-csv -)" \
    "$(q "$peer" vector panel.msi "$1" "$2" 1)" \
    "$(q "$peer" vector panel.msi "$1" "$2" "$threads")"
done

"$tool" mast32.toml --grid tool_grid.csv >/dev/null
"$peer" plain panel.msi 32 1 1 --grid >plain_grid.csv
echo "grid at 1 deg: $(diff tool_grid.csv plain_grid.csv | grep -c '^<' || true) rows differ from the plain peer's"
compare "grid, 32 antennas at 1 deg: the tool on 1 and $threads threads, the floor on 1 and $threads" "$runs" \
  "$(q "$tool" -j 1 mast32.toml --grid -)" "$(q "$tool" -j "$threads" mast32.toml --grid -)" \
  "$(q "$peer" vector panel.msi 32 1 1 --grid)" "$(q "$peer" vector panel.msi 32 1 "$threads" --grid)"
compare "grid, 32 antennas at 0.1 deg: the tool on 1 and $threads threads, the floor on 1 and $threads" 3 \
  "$(q "$tool" -j 1 mast32.toml --grid - --grid-step 0.1)" \
  "$(q "$tool" -j "$threads" mast32.toml --grid - --grid-step 0.1)" \
  "$(q "$peer" vector panel.msi 32 0.1 1 --grid)" "$(q "$peer" vector panel.msi 32 0.1 "$threads" --grid)"

peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1 | awk '{ printf "%.1f", $1 * 1024 / 1e6 }'; }
echo "== peak memory, MB (10^6 bytes)"
for step in 1 0.5 0.1; do
  printf '  grid at %-4s deg: the tool %6s, the floor %6s\n' "$step" \
    "$(peak "$tool" -j "$threads" mast32.toml --grid - --grid-step "$step")" \
    "$(peak "$peer" vector panel.msi 32 "$step" "$threads" --grid)"
done
