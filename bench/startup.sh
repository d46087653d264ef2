#!/usr/bin/env bash
# Start-up of the tools: one short run of each as a whole process beside a plain process doing
# the same work, with each pair's output checked byte for byte:
#   lobemap-calc, one case, beside lobemap_sweep_peer's one case (bench/sweep_peer.cpp);
#   lobemap-convert, one .msi into an antenna file on standard output, beside
#     lobemap_convert_peer (bench/convert_peer.cpp), which converts that one form of file;
#   lobemap-array, the horizontal diagram of four panels at 1 degree, beside lobemap_array_peer's
#     plain peer on the same site (bench/array_peer.cpp);
# then lobemap-calc --version and an empty C++ main, the floor of them all. Prints the median
# wall time of each (hyperfine) and each tool's ratio to its peer, and the shared libraries each
# tool loads (ldd). The peers are built as a developer builds a plain program (the shared C++
# runtime); the tools link it in.
#
# usage: bench/startup.sh [BUILD_DIR] [RUNS]
#   BUILD_DIR  holds the tools and bench/ (default build-bench)
#   RUNS       timed runs of each command (default 200)
set -euo pipefail

build=$(cd "${1:-build-bench}" && pwd)
runs=${2:-200}
here=$(cd "$(dirname "$0")" && pwd)
calc=$build/lobemap-calc
convert=$build/lobemap-convert
array=$build/lobemap-array
for program in "$calc" "$convert" "$array" "$build"/bench/lobemap_{sweep_peer,convert_peer,array_peer,empty_main}; do
  [ -x "$program" ] || { echo "startup.sh: no program at $program" >&2; exit 2; }
done
command -v hyperfine >/dev/null || { echo "startup.sh: hyperfine is needed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=bench/bench_lib.sh
. "$here/bench_lib.sh"
cd "$work"
write_antennas "$work"
write_panel panel.msi
mast 4 >mast4.toml
cp "$here/../docs/msi-samples/four_panels.msi" .

calc_one=("$calc" A.ANT B.ANT --az2 90 --spacing 90 --phase 45)
calc_peer=("$build/bench/lobemap_sweep_peer" A.ANT B.ANT 90 90 45)
convert_one=("$convert" four_panels.msi - --to ant)
convert_peer=("$build/bench/lobemap_convert_peer" four_panels.msi)
array_one=("$array" mast4.toml --step 1 --csv -)
array_peer=("$build/bench/lobemap_array_peer" plain panel.msi 4 1 1 --horizontal)

same() {
  local name=$1 tool=$2 peer=$3
  cmp -s "$tool" "$peer" || { echo "startup.sh: $name's output is not its peer's" >&2; exit 1; }
}
"${calc_one[@]}" >calc.txt
"${calc_peer[@]}" >calc_peer.txt
same lobemap-calc calc.txt calc_peer.txt
"${convert_one[@]}" >convert.ant
"${convert_peer[@]}" >convert_peer.ant
same lobemap-convert convert.ant convert_peer.ant
"${array_one[@]}" >array.csv
"${array_peer[@]}" >array_peer.csv
same lobemap-array array.csv array_peer.csv

echo "$(nproc) cores, load average $(cut -d' ' -f1 /proc/loadavg); each tool's output is its peer's byte for byte"
# Ten rounds of RUNS/10 runs of every command, so that a tool and its peer meet the same load:
# the figures are the medians over the rounds of each round's median, and of each round's ratio.
q() { printf '%q ' "$@"; }
rounds=10
for round in $(seq "$rounds"); do
  hyperfine --shell=none --output=pipe --warmup 3 --runs $(((runs + rounds - 1) / rounds)) \
    --style none --export-json "round$round.json" \
    "$(q "${calc_one[@]}")" "$(q "${calc_peer[@]}")" \
    "$(q "${convert_one[@]}")" "$(q "${convert_peer[@]}")" \
    "$(q "${array_one[@]}")" "$(q "${array_peer[@]}")" \
    "$(q "$calc" --version)" "$(q "$build/bench/lobemap_empty_main")" >/dev/null 2>&1
done
python3 - round*.json <<'EOF'
import json, statistics, sys
rounds = [[r["median"] * 1000 for r in json.load(open(f))["results"]] for f in sys.argv[1:]]
names = ["lobemap-calc, one case", "  its peer (lobemap_sweep_peer)",
         "lobemap-convert, one .msi to .ANT", "  its peer (lobemap_convert_peer)",
         "lobemap-array, four panels, horizontal", "  its peer (lobemap_array_peer plain)",
         "lobemap-calc --version", "an empty C++ main"]
for i, name in enumerate(names):
    ms = statistics.median(r[i] for r in rounds)
    ratio = ""
    if i < 6 and i % 2 == 0:
        ratio = " (%.2fx its peer)" % statistics.median(r[i] / r[i + 1] for r in rounds)
    print("  %-42s %6.2f ms%s" % (name, ms, ratio))
EOF
echo "== shared libraries each tool loads"
for program in "$calc" "$convert" "$array"; do
  echo "  $(basename "$program"): $(ldd "$program" | awk '$1 !~ /vdso|ld-linux/ { print $1 }' | tr '\n' ' ')"
done
