# What the whole-process benchmarks share: the two antenna files, the vendor-style panel and its
# masts, and the timing helpers. Sourced by bench/session.sh, bench/sweep.sh, bench/array.sh and
# bench/startup.sh, which set `work` (a temporary directory) and `runs` (timed runs of each
# command).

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

# write_panel FILE: a panel as vendors write it: GAIN in dBi, both cuts every 0.1 degree from 0,
# the vertical one from the horizon (0 ahead, 90 down).
write_panel() {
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
  }' >"$1"
}

# mast N: the site file of N panels of panel.msi at bearings 0, 90, 180, 270 round a mast,
# tilted 1.5 degrees down, four to a level 0.6 m apart, each level fed 20 degrees later. The
# peers compute the pattern product, so the masts ask for it (normalise = "none"): the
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

