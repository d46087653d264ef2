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
cd "$work"

# A panel as vendors write it: GAIN in dBi, both cuts every 0.1 degree from 0, the vertical one
# from the horizon (0 ahead, 90 down).
awk 'BEGIN {
  pi = atan2(0, -1)
  print "NAME Bench panel 0.1"; print "FREQUENCY 470"; print "GAIN 15.2 dBi"
  print "HORIZONTAL 3600"
  for (i = 0; i < 3600; i++) {
    a = i / 10; c = cos(a * pi / 180); v = 12 * (1 - c) + 1.5 * sin(a * pi / 60) ^ 2
    printf "%.1f %.2f\n", a, (v > 30 ? 30 : v)
  }
  print "VERTICAL 3600"
  for (i = 0; i < 3600; i++) {
    a = i / 10; d = (a > 180 ? a - 360 : a); r = (d > 90 ? 180 - d : (d < -90 ? -180 - d : d))
    v = 0.04 * r * r + (d > 90 || d < -90 ? 18 : 0)
    printf "%.1f %.2f\n", a, (v > 40 ? 40 : v)
  }
}' >panel.msi

# The peers compute the pattern product, so the masts ask for it (normalise = "none"): the
# normalisation to the radiated power is one more sphere integral (docs/performance.md).
mast() {
  printf 'name = "Mast"\nfrequency = 470\nunit = "dBi"\nnormalise = "none"\n'
  for n in $(seq 0 $(($1 - 1))); do
    awk -v n="$n" 'BEGIN {
      pi = atan2(0, -1); b = (n % 4) * 90; level = int(n / 4)
      printf "[[antenna]]\npattern = \"panel.msi\"\nbearing = %d\nmechanical_tilt = 1.5\n", b
      printf "position = [%.4f, %.4f, %.3f]\nphase = %d\n", 0.4 * sin(b * pi / 180),
        0.4 * cos(b * pi / 180), 0.6 * level, 20 * level
    }'
  done
}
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
