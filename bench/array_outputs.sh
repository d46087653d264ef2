#!/usr/bin/env bash
# Compares every output of two lobemap-array builds byte for byte: the test sites
# (tests/fixtures/array) and sites made of each vendor file (tests/fixtures/msi), one antenna,
# a tilted pair and 16 antennas round a mast, by both methods and both sums, with the report,
# tables, both CSVs, both SVG plots, the grid and the .msi file. Run it before and after a change to the
# engine's arithmetic:
#
#   bench/array_outputs.sh OLD_LOBEMAP_ARRAY NEW_LOBEMAP_ARRAY [GRID_STEP]
#
# It prints each case that differs with the first differing lines, and exits 1 if any does.
set -euo pipefail

old=$1
new=$2
grid_step=${3:-1}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

sites=("$here"/tests/fixtures/array/*.toml)
for pattern in "$here"/tests/fixtures/msi/*.msi "$here"/tests/fixtures/msi/*.pln; do
  base=$(basename "$pattern")
  printf 'frequency = 900\n[[antenna]]\npattern = "%s"\nbearing = 17\n' "$pattern" \
    >"$work/one_$base.toml"
  printf 'frequency = 900\nunit = "dBi"\naxis = 90\nspacing_deg = 120\n' >"$work/pair_$base.toml"
  printf '[[antenna]]\npattern = "%s"\nmechanical_tilt = 3\n' "$pattern" >>"$work/pair_$base.toml"
  printf '[[antenna]]\npattern = "%s"\nmechanical_tilt = -2\nphase = 75\npower_db = -3\n' \
    "$pattern" >>"$work/pair_$base.toml"
  {
    printf 'frequency = 470\n'
    for n in $(seq 0 15); do
      awk -v n="$n" -v p="$pattern" 'BEGIN {
        pi = atan2(0, -1); b = (n % 4) * 90; level = int(n / 4)
        printf "[[antenna]]\npattern = \"%s\"\nbearing = %d\nmechanical_tilt = %.1f\n", p, b, 1.5
        printf "position = [%.4f, %.4f, %.3f]\nphase = %d\n", 0.4 * sin(b * pi / 180),
          0.4 * cos(b * pi / 180), 0.6 * level, 20 * level
      }'
    done
  } >"$work/mast_$base.toml"
  sites+=("$work/one_$base.toml" "$work/pair_$base.toml" "$work/mast_$base.toml")
done

variants=(
  ""
  "--method sum"
  "--classic-sum"
  "--elevation -4 --step 0.5"
  "--step 0.1 --method sum"
  "--step 0.1"
  "--elevation 10 --bearing 200 --dbd"
)

differ=0
cases=0
for site in "${sites[@]}"; do
  for variant in "${variants[@]}"; do
    for which in old new; do
      binary=${!which}
      out="$work/$which"
      rm -rf "$out" && mkdir -p "$out"
      # shellcheck disable=SC2086
      "$binary" "$site" $variant --table --csv "$out/h.csv" --vertical-csv "$out/v.csv" \
        --msi "$out/a.msi" --svg "$out/h.svg" --vertical-svg "$out/v.svg" >"$out/report.txt" 2>"$out/err.txt" || echo "status $?" >>"$out/err.txt"
      if [ -z "$variant" ]; then
        "$binary" "$site" --grid - --grid-step "$grid_step" >"$out/grid.csv" 2>>"$out/err.txt" ||
          echo "grid status $?" >>"$out/err.txt"
      fi
      # The error text names the temporary files of neither run.
      sed -i "s|$out|OUT|g" "$out/err.txt"
    done
    cases=$((cases + 1))
    if ! diff -r "$work/old" "$work/new" >"$work/diff" 2>&1; then
      differ=$((differ + 1))
      echo "DIFFERS: $(basename "$site") $variant"
      head -20 "$work/diff"
    fi
  done
done
echo "$cases cases, $differ differ"
[ "$differ" -eq 0 ]
