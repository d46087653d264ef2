#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (with AddressSanitizer and
# UndefinedBehaviorSanitizer) into build-fuzz/ and runs each for a bounded time.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#   scripts/fuzz.sh --merge [TARGET...]
#
# SECONDS (default 60) is the time per target; without TARGETs all of them run. Each starts from
# its seed corpus in fuzz/corpus/<target>/ and grows a working corpus in build-fuzz/corpus/
# (never in the repository); a crash, a hang (over 10 s for one input) or a sanitizer report
# fails the run and leaves the input in build-fuzz/artifacts/<target>/. FUZZ_JOBS=N runs N
# targets side by side.
#
# --merge rewrites the seed corpora: libFuzzer's -merge=1 takes the seeds and the working
# corpus into a fresh folder, keeping the fewest inputs that reach every edge they reach
# together (edges only, not hit counts, which keeps the set small); the inputs with names of
# their own (hand-written seeds and the regression inputs the tests name) stay as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/sanitizer-env.sh
# libFuzzer reports leaks itself; an input that leaks counts as a crash.
merge=0
if [ "${1:-}" = "--merge" ]; then
  merge=1
  shift
  seconds=0
else
  seconds=${1:-60}
  shift || true
fi
all_targets=(antenna_file_fuzz line_input_fuzz msi_format_fuzz number_parse_fuzz script_keys_fuzz
             site_file_fuzz)
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then targets=("${all_targets[@]}"); fi

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all"
flags+=" -fno-omit-frame-pointer -Wno-unknown-warning-option -D_GLIBCXX_ASSERTIONS"
# The pixel loops and the standard library are checked but not traced for coverage.
flags+=" -fsanitize-coverage-ignorelist=$PWD/fuzz/coverage_ignore.txt"
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="$flags" \
  -DLOBEMAP_FUZZ=ON -DLOBEMAP_TESTS=OFF -DLOBEMAP_WINDOW=OFF \
  -DLOBEMAP_WERROR="${LOBEMAP_WERROR:-OFF}" >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]}"

# libFuzzer options of one target. The key scripts are fuzzed on edges alone, without hit
# counts: counting rewards a script for repeating a command that redraws the whole screen
# (saved inputs held runs of dozens of the keys that clear and plot), which makes inputs long
# and slow without reaching
# new code; in a minute from the seeds both reach the same edges, edges alone at twice the
# executions.
target_options() {
  case $1 in
    script_keys_fuzz) echo "-use_counters=0" ;;
  esac
}

run_one() {
  local t=$1 name=${1%_fuzz}
  # Absolute paths: some targets work in a directory of their own.
  local seeds=$PWD/fuzz/corpus/$name work=$PWD/build-fuzz/corpus/$name
  local art=$PWD/build-fuzz/artifacts/$name
  local dict=() log=build-fuzz/$t.log options
  read -ra options <<<"$(target_options "$t")"
  mkdir -p "$work" "$art"
  if [ -f "fuzz/$name.dict" ]; then dict=(-dict="$PWD/fuzz/$name.dict"); fi
  local rc=0
  /usr/bin/time -f "%U %S" -o "build-fuzz/$t.time" \
    "build-fuzz/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=8192 -print_final_stats=1 -artifact_prefix="$art/" "${dict[@]}" "${options[@]}" \
    "$work" "$seeds" >"$log" 2>&1 || rc=$?
  local runs cpu
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cpu=$(awk '{printf "%.1f", $1 + $2}' "build-fuzz/$t.time" 2>/dev/null || echo "?")
  if [ "$rc" -ne 0 ]; then
    tail -60 "$log"
    echo "fuzz $t: FAILED (exit $rc) after ${runs:-?} executions; input in $art/"
    return 1
  fi
  echo "fuzz $t: ${runs:-?} executions, ${cpu} s CPU, corpus $(ls "$work" | wc -l) inputs"
}

# The antenna and script targets write files; a memory file system keeps that quick.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

merge_one() {
  local t=$1 name=${1%_fuzz}
  local seeds=$PWD/fuzz/corpus/$name work=$PWD/build-fuzz/corpus/$name
  local fresh=$PWD/build-fuzz/merged/$name log=build-fuzz/$t.merge.log
  rm -rf "$fresh"
  mkdir -p "$fresh" "$work"
  if ! "build-fuzz/fuzz/$t" -merge=1 -use_counters=0 -timeout=10 -rss_limit_mb=2048 \
    -max_len=8192 "$fresh" "$seeds" "$work" >"$log" 2>&1; then
    tail -30 "$log"
    echo "merge $t: FAILED"
    return 1
  fi
  local f
  for f in "$seeds"/*; do
    # libFuzzer names an input by the SHA-1 of its bytes; any other name was given by hand.
    [[ $(basename "$f") =~ ^[0-9a-f]{40}$ ]] && continue
    rm -f "$fresh/$(sha1sum <"$f" | cut -c1-40)"
    cp "$f" "$fresh/"
  done
  rm -rf "$seeds"
  mv "$fresh" "$seeds"
  echo "merge $t: $(ls "$seeds" | wc -l) seeds kept in fuzz/corpus/$name/"
}

if [ "$merge" -eq 1 ]; then
  status=0
  for t in "${targets[@]}"; do merge_one "$t" || status=1; done
  exit $status
fi

status=0
jobs=${FUZZ_JOBS:-1}
if [ "$jobs" -le 1 ]; then
  for t in "${targets[@]}"; do run_one "$t" || status=1; done
else
  for t in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || status=1; done
    run_one "$t" &
  done
  while [ "$(jobs -rp | wc -l)" -gt 0 ]; do wait -n || status=1; done
fi
exit $status
