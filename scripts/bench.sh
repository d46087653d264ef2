#!/usr/bin/env bash
# Sets up what is missing, builds lobemap and its benchmarks in Release into build-bench/, and
# measures: the actions and raster primitives on the headless raster (lobemap_bench, medians
# of five repetitions), whole scripted sessions of lobemap-script (bench/session.sh), and the
# window program's start-up to its first frame and its idle cost under Xvfb (bench/idle.sh),
# lobemap-calc's sweeps, single case and search beside a plain peer (bench/sweep.sh), the start
# of each tool beside a plain process (bench/startup.sh), lobemap-array beside its peers
# (bench/array.sh), and Python's Site.gain_db beside a numpy peer (bench/gain_db.py).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
dir=build-bench
# Release is built at -O2 here, the level of the other builds and of the figures in the README.
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DLOBEMAP_BENCH=ON -DLOBEMAP_TESTS=OFF >/dev/null
echo "$(nproc) cores"
# The bench target builds the benchmarks and both programs, then runs lobemap_bench.
cmake --build "$dir" -j "$(nproc)" --target bench lobemap-calc lobemap-convert lobemap-array
# The Python module where it is built (it needs pybind11 and numpy).
if cmake --build "$dir" --target help | grep -q lobemap_python; then
  cmake --build "$dir" -j "$(nproc)" --target lobemap_python
fi
bench/session.sh "$dir/lobemap-script"
bench/sweep.sh "$dir"
bench/startup.sh "$dir"
bench/array.sh "$dir"
if [ -d "$dir/python/lobemap" ]; then
  PYTHONPATH="$dir/python" /usr/bin/python3 bench/gain_db.py
fi
status=0
bench/idle.sh "$dir/lobemap" || status=$?
[ "$status" -eq 0 ] || [ "$status" -eq 77 ]
