#!/usr/bin/env bash
# Whole-process cost of lobemap-script: a full session (start-up, F4 with two antenna files,
# F1, F7, F2, F8, F9 with two tilts, F6, F5, --screenshot) and start-up with F5 alone, each run
# several times in a fresh temporary directory. Prints the median wall time and the peak
# resident memory (GNU time's maximum resident set size).
#
# usage: bench/session.sh [LOBEMAP_SCRIPT] [RUNS]
#   LOBEMAP_SCRIPT  the program to time (default build/lobemap-script)
#   RUNS            timed runs of each session (default 30)
# Uses hyperfine when it is installed, a loop over `date +%s%N` otherwise.
set -euo pipefail

script=${1:-build/lobemap-script}
runs=${2:-30}
[ -x "$script" ] || { echo "session.sh: no program at $script" >&2; exit 2; }
script=$(cd "$(dirname "$script")" && pwd)/$(basename "$script")
[ -x /usr/bin/time ] || { echo "session.sh: GNU time (/usr/bin/time) is needed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=bench/bench_lib.sh
. "$(dirname "$0")/bench_lib.sh"

write_antennas "$work"

# F4: A.ANT at 45 degrees tilted by 3, B.ANT at 90. F1: spacing 90, phase 45, frequency kept.
# F9: height 200, tilts 0 and 5, then Enter ends the graph. F6: RESULT.ANT with a description.
cat >"$work/session.keys" <<'KEYS'
{F4}A
45
3
B
90
{F1}90
45

{F7}{F2}{F8}{F9}200
0
5

{F6}RESULT
Bench session result
{F5}
KEYS
printf '{F5}' >"$work/quit.keys"

session=("$script" --keys-file "$work/session.keys" --screenshot "$work/shot.png" -C "$work")
quit=("$script" --keys-file "$work/quit.keys" -C "$work")

# A run that does not end as a session should (exit 0, the closing screen, the saved file and
# the screenshot) is not worth timing.
check() {
  rm -f "$work/RESULT.ANT" "$work/shot.png"
  local out
  out=$("${session[@]}") || { echo "session.sh: the session failed: $out" >&2; exit 1; }
  head -1 <<<"$out" | grep -q '^LOBEMAP 1\.3 ' || { echo "session.sh: no closing screen: $out" >&2; exit 1; }
  [ "$(wc -l <"$work/RESULT.ANT")" -eq 47 ] || { echo "session.sh: RESULT.ANT not written" >&2; exit 1; }
  [ -s "$work/shot.png" ] || { echo "session.sh: no screenshot" >&2; exit 1; }
}

check
tool=$(command -v hyperfine >/dev/null && echo hyperfine || echo "date +%s%N loop")
echo "lobemap-script, $runs runs each ($tool), $(nproc) cores"
printf '  %-58s %8s ms  %6s MB peak\n' \
  "full session (F4 F1 F7 F2 F8 F9 F6 F5, --screenshot)" "$(wall_ms "${session[@]}")" \
  "$(peak_mb "${session[@]}")"
printf '  %-58s %8s ms  %6s MB peak\n' "start-up and F5" "$(wall_ms "${quit[@]}")" \
  "$(peak_mb "${quit[@]}")"
