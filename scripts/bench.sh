#!/usr/bin/env bash
# Sets up what is missing, builds lobemap and its benchmarks in Release into build-bench/, and
# measures: the actions and raster primitives on the headless raster (lobemap_bench, medians
# of five repetitions), whole scripted sessions of lobemap-script (bench/session.sh), and the
# window program's start-up to its first frame and its idle cost under Xvfb (bench/idle.sh),
# and lobemap-calc's sweeps, single case and search beside a plain peer (bench/sweep.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
dir=build-bench
# Release is built at -O2 here, the level of the other builds and of the figures in the README.
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DLOBEMAP_BENCH=ON -DLOBEMAP_TESTS=OFF >/dev/null
echo "$(nproc) cores"
# The bench target builds the benchmarks and both programs, then runs lobemap_bench.
cmake --build "$dir" -j "$(nproc)" --target bench lobemap-calc lobemap-array
bench/session.sh "$dir/lobemap-script"
bench/sweep.sh "$dir"
bench/array.sh "$dir"
status=0
bench/idle.sh "$dir/lobemap" || status=$?
[ "$status" -eq 0 ] || [ "$status" -eq 77 ]
