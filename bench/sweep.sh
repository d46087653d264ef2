#!/usr/bin/env bash
# Whole-process cost of lobemap-calc's sweeps, single case and design search, beside the plain
# peer program (lobemap_sweep_peer) doing the same work; the peak memory of sweeps of 100,080
# and 1,000,800 rows; and whether the tool's rows are the peer's byte for byte.
#
# usage: bench/sweep.sh [BUILD_DIR] [RUNS]
#   BUILD_DIR  holds lobemap-calc and bench/lobemap_sweep_peer (default build-bench)
#   RUNS       timed runs of each command (default 20)
set -euo pipefail

build=${1:-build-bench}
runs=${2:-20}
calc=$(cd "$build" && pwd)/lobemap-calc
peer=$(cd "$build" && pwd)/bench/lobemap_sweep_peer
for program in "$calc" "$peer"; do
  [ -x "$program" ] || { echo "sweep.sh: no program at $program" >&2; exit 2; }
done
command -v hyperfine >/dev/null || { echo "sweep.sh: hyperfine is needed" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "sweep.sh: GNU time (/usr/bin/time) is needed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=bench/bench_lib.sh
. "$(dirname "$0")/bench_lib.sh"
write_antennas "$work"
cd "$work"

sweep=("$calc" A.ANT B.ANT --az2 90 --phase 0:359:1 --spacing 0:277:1 --csv -)
sweep_peer=("$peer" A.ANT B.ANT 90 0:277:1 0:359:1)
one=("$calc" A.ANT B.ANT --az2 90 --spacing 90 --phase 45)
one_peer=("$peer" A.ANT B.ANT 90 90 45)
million=("$calc" A.ANT B.ANT --az2 90 --phase 0:359.9:0.1 --spacing 0:277:1 --csv -)
find=("$calc" A.ANT B.ANT --az1 90 --az2 90 --find --null-az 270 --max-az 90 --spacing 30:270)

"${sweep[@]}" >tool.csv
"${sweep_peer[@]}" >peer.csv
differ=$(diff tool.csv peer.csv | grep -c '^<' || true)
echo "$(nproc) cores; the 100,080-row sweep: $(($(wc -l <tool.csv) - 1)) rows, $differ differ from the peer's"

compare() {
  local title=$1
  shift
  echo "== $title"
  hyperfine --shell=none --output=pipe --warmup 3 --runs "$runs" --style basic "$@" |
    grep -E 'Time|±|faster|Benchmark'
}
compare "100k sweep: lobemap-calc, then the peer" "$(printf '%q ' "${sweep[@]}")" \
  "$(printf '%q ' "${sweep_peer[@]}")"
compare "one case: lobemap-calc, then the peer" "$(printf '%q ' "${one[@]}")" \
  "$(printf '%q ' "${one_peer[@]}")"
compare "design search (null 270, main lobe 90, phase and spacing)" "$(printf '%q ' "${find[@]}")"
"${find[@]}" | tail -1

echo "== peak memory (median of five runs)"
printf '  %-40s %6s MB\n' "100,080 rows" "$(peak_mb "${sweep[@]}")" \
  "1,000,800 rows" "$(peak_mb "${million[@]}")" "the peer, 100,080 rows" "$(peak_mb "${sweep_peer[@]}")"
