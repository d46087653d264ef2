# What the whole-process benchmarks share: the two antenna files and the timing helpers.
# Sourced by bench/session.sh and bench/sweep.sh, which set `work` (a temporary directory) and
# `runs` (timed runs of each command).

# write_antennas DIR: A.ANT, a panel with a vertical section of 45 samples, and B.ANT, a
# directional antenna without one. Lines end in CR LF.
write_antennas() {
  awk 'BEGIN {
    pi = atan2(0, -1)
    printf "BENCH PANEL 12 dB\r\n"
    for (n = 0; n <= 36; n++) printf "%.2f\r\n", 2 + 10 * cos(10 * n * pi / 180)
    printf "Free text the reader skips\r\nVERTICAL\r\n"
    for (n = 0; n <= 44; n++) { g = 12 - 0.12 * (n - 21) ^ 2; printf "%.2f\r\n", (g < -20 ? -20 : g) }
    printf "\r\n"
  }' >"$1/A.ANT"
  awk 'BEGIN {
    pi = atan2(0, -1)
    printf "BENCH BEAM 9 dB\r\n"
    for (n = 0; n <= 36; n++) { c = cos(5 * n * pi / 180); printf "%.2f\r\n", -21 + 30 * c * c }
  }' >"$1/B.ANT"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# Median wall time in milliseconds of the command given.
wall_ms() {
  if command -v hyperfine >/dev/null; then
    hyperfine --shell=none --style none --warmup 3 --runs "$runs" \
      --export-json "$work/wall.json" -- "$(printf '%q ' "$@")" >/dev/null
    sed -n 's/^ *"median": *\([0-9.e+-]*\),*$/\1/p' "$work/wall.json" | head -1 |
      awk '{ printf "%.2f", $1 * 1000 }'
  else
    local i t0 t1
    for i in 1 2 3; do "$@" >/dev/null 2>&1; done
    for i in $(seq "$runs"); do
      t0=$(date +%s%N)
      "$@" >/dev/null 2>&1
      t1=$(date +%s%N)
      echo $(((t1 - t0) / 1000))
    done | median | awk '{ printf "%.2f", $1 / 1000 }'
  fi
}

# Median over five runs of the peak resident memory in megabytes (10^6 bytes).
peak_mb() {
  local i
  for i in 1 2 3 4 5; do
    /usr/bin/time -v "$@" 2>&1 >/dev/null | sed -n 's/.*Maximum resident set size (kbytes): //p'
  done | median | awk '{ printf "%.1f", $1 * 1024 / 1e6 }'
}

