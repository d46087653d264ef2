#!/usr/bin/env bash
# Planners' problems for lobemap-array --find, whole process: each is searched once, its
# evaluations, time, peak memory and how far each goal is met printed, and its answer checked
# by running lobemap-array again on its own --set line (the four figure lines must agree).
# With OLD_CALC set to an older lobemap-calc, the horizontal problems also run on its grid
# search (lobemap-calc --find --array) for comparison.
#
# usage: bench/search.sh [BUILD_DIR] [THREADS]
#   BUILD_DIR  holds lobemap-array and lobemap-calc (default build)
#   THREADS    -j of the searches (default 8)
set -euo pipefail

build=${1:-build}
threads=${2:-8}
here=$(cd "$(dirname "$0")" && pwd)
array=$(cd "$build" && pwd)/lobemap-array
calc=$(cd "$build" && pwd)/lobemap-calc
[ -x "$array" ] || { echo "search.sh: no program at $array" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "search.sh: GNU time (/usr/bin/time) is needed" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$here/search"

# problem NAME SITE GOAL...: the search, its tally and goals, and the check of its --set line.
problem() {
  local name=$1 site=$2
  shift 2
  /usr/bin/time -f "%e %M" -o "$work/time" "$array" "$site" --find --quiet --top 1 -j "$threads" \
    "$@" >"$work/out" 2>"$work/err" || { cat "$work/err"; return 1; }
  read -r seconds kb <"$work/time"
  local first tally
  first=$(head -1 "$work/out")
  tally=$(grep 'settings evaluated' "$work/out" | cut -d' ' -f1)
  # shellcheck disable=SC2086
  "$array" "$site" ${first#1. } >"$work/again"
  local agree=yes
  diff <(sed -n 2,5p "$work/out") <(sed -n 3,6p "$work/again") >/dev/null || agree=NO
  echo "== $name: $(grep -c '^[0-9]*\. ' "$work/out") result, $tally evaluations, $seconds s," \
    "$((kb / 1024)) MB peak; its --set line gives the same figures: $agree"
  sed -n '6,/settings evaluated/p' "$work/out" | grep -v 'settings evaluated' | sed 's/^ */   /'
  if [ -n "${OLD_CALC:-}" ] && [ "${OLD:-}" = yes ]; then
    /usr/bin/time -f "%e %M" -o "$work/time" "$OLD_CALC" --array "$site" --find --top 1 -j "$threads" \
      "$@" >"$work/old" 2>&1 || true
    read -r seconds kb <"$work/time"
    echo "   old grid: $(grep 'settings evaluated' "$work/old" | cut -d' ' -f1) settings," \
      "$seconds s, $((kb / 1024)) MB peak"
    sed -n '6,/settings evaluated/p' "$work/old" | grep -v 'settings evaluated' | sed 's/^ */     /'
  fi
}

echo "$(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg), -j $threads"
OLD=yes problem "lobe and null on four sources a quarter wave apart" line4.toml \
  --max 90 --floor 90:0:5 --null 270:30
# A Dolph-Chebyshev taper (powers 1, 2.391, 4.971, 7.005, 7.005, 4.971, 2.391, 1, in phase)
# puts every side lobe of the eight 25 dB down: the mask's -24 dB can be met.
"$array" line8.toml --csv - --set antenna.2.power=2.391 --set antenna.3.power=4.971 \
  --set antenna.4.power=7.005 --set antenna.5.power=7.005 --set antenna.6.power=4.971 \
  --set antenna.7.power=2.391 --set antenna.8.power=1 |
  awk -F, 'NR > 1 { l[$1 + 0] = $2; if ($2 > m) m = $2 }
    END { w = -999; for (b = 22; b <= 158; b++) if (l[b] - m > w) w = l[b] - m
          printf "== the Chebyshev taper: highest level 22 to 158 degrees %.2f dB below the max\n", -w }'
problem "side-lobe mask on eight sources, powers and phases free" line8.toml \
  --mask line8_mask.csv
problem "vertical stack of eight, beam 4 degrees down, upper side lobes 20 dB down" stack8.toml \
  --beam-tilt 4 --upper-sidelobe 20
OLD=yes problem "16 sources on a circle, phases free: lobe on 45, null across 205-245" circle16.toml \
  --max 45 --null 225:40
problem "32 sources on a circle, phases free: lobe on 45, null across 205-245" circle32.toml \
  --max 45 --null 225:40

# The classic pair's search of bench/sweep.sh (its two antenna files), on lobemap-calc's own
# grid, which this search leaves as it was.
. "$here/bench_lib.sh"
write_antennas "$work"
(cd "$work" && /usr/bin/time -f "%e %M" -o time "$calc" A.ANT B.ANT --az1 90 --az2 90 --find \
  --null-az 270 --max-az 90 --spacing 30:270 --top 1 >out)
read -r seconds kb <"$work/time"
echo "== the classic pair (lobemap-calc A.ANT B.ANT --find, bench/sweep.sh's): $(grep 'settings evaluated' "$work/out" |
  cut -d' ' -f1) settings, $seconds s, $((kb / 1024)) MB peak"
sed -n '1p;6,7p' "$work/out" | sed 's/^ */   /'
