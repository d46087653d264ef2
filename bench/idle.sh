#!/usr/bin/env bash
# The window program under Xvfb: its start-up to the first frame (the window shows the polar
# frame, seen by lobemap_first_frame), median over several starts, and its idle cost: started
# once more and left at the command loop for 10 seconds, the processor time it used meanwhile
# (utime + stime from /proc/PID/stat) as a percentage of one core. F5 ends each start.
#
# usage: bench/idle.sh [LOBEMAP] [FIRST_FRAME] [SECONDS] [STARTS]
#   LOBEMAP      the window program (default build/lobemap)
#   FIRST_FRAME  the frame watcher (default bench/lobemap_first_frame in the build LOBEMAP
#                comes from); without it the time until the window is mapped is taken with
#                xdotool instead
#   SECONDS      how long the program is left idle (default 10)
#   STARTS       starts timed to the first frame (default 7)
# Exit 77 (skipped) without Xvfb.
set -euo pipefail

lobemap=${1:-build/lobemap}
[ -x "$lobemap" ] || { echo "idle.sh: no program at $lobemap" >&2; exit 2; }
lobemap=$(cd "$(dirname "$lobemap")" && pwd)/$(basename "$lobemap")
watcher=${2:-$(dirname "$lobemap")/bench/lobemap_first_frame}
seconds=${3:-10}
starts=${4:-7}
command -v Xvfb >/dev/null || { echo "idle.sh: SKIP, Xvfb is not installed"; exit 77; }
if [ ! -x "$watcher" ] && ! command -v xdotool >/dev/null; then
  echo "idle.sh: neither $watcher nor xdotool to see the window" >&2
  exit 2
fi

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number and writes it to fd 3 once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" \
  >/dev/null 2>"$work/xvfb.log" </dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "idle.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -1 "$work/display")"
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
cd "$work"

# Starts the program and sets app_pid and first_ms, the milliseconds from just before the
# start until the window showed the frame.
start() {
  local start_ns frame_ns
  start_ns=$(date +%s%N)
  "$lobemap" >stdout 2>stderr </dev/null &
  app_pid=$!
  if [ -x "$watcher" ]; then
    frame_ns=$("$watcher" --name lobemap --timeout 20) || { echo "idle.sh: no first frame" >&2; exit 1; }
  else
    timeout 20 xdotool search --sync --onlyvisible --name '^lobemap$' >/dev/null
    frame_ns=$(date +%s%N)
  fi
  first_ms=$(awk -v a="$start_ns" -v b="$frame_ns" 'BEGIN { printf "%.1f", (b - a) / 1e6 }')
}

# Ends the program with F5 (or, without xdotool, SIGTERM, which it takes as a closed window).
stop() {
  local window=
  if command -v xdotool >/dev/null; then
    window=$(xdotool search --onlyvisible --name '^lobemap$' | head -1 || true)
  fi
  if [ -n "$window" ]; then
    # The window may be gone before the key is released; that is the program ending.
    xdotool key --window "$window" F5 2>/dev/null || true
  else
    kill "$app_pid" 2>/dev/null || true
  fi
  for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# Processor time of a process so far, in clock ticks: utime and stime, fields 14 and 15 of
# /proc/PID/stat (counted after the command name, which may hold blanks).
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }

times=()
for _ in $(seq "$starts"); do
  start
  times+=("$first_ms")
  stop
done
first_median=$(printf '%s\n' "${times[@]}" | median)

start
sleep 1  # let the start settle, then measure a stretch of idling at the command loop
ticks_per_s=$(getconf CLK_TCK)
before=$(cpu_ticks "$app_pid")
t0=$(date +%s%N)
sleep "$seconds"
after=$(cpu_ticks "$app_pid")
t1=$(date +%s%N)
stop
idle_pct=$(awk -v d=$((after - before)) -v hz="$ticks_per_s" -v ns=$((t1 - t0)) \
  'BEGIN { printf "%.2f", 100 * (d / hz) / (ns / 1e9) }')

what="start-up to the first frame"
[ -x "$watcher" ] || what="start-up to the window mapped (xdotool, coarse)"
echo "lobemap window program under Xvfb, $(nproc) cores"
printf '  %-58s %8s ms  (median of %d: %s)\n' "$what" "$first_median" "$starts" "${times[*]}"
printf '  %-58s %8s %%   of one core (%d ticks of 1/%d s)\n' \
  "idle at the command loop for ${seconds} s" "$idle_pct" $((after - before)) "$ticks_per_s"
