#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (no recovery) into
# build-asan/ and runs the whole test suite there, with the replays of the fuzz seed corpora.
# Any sanitizer report fails the run. Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/sanitizer-env.sh
# The library's own checks too: an index outside a std::array inside one record (the program
# state) is no error to AddressSanitizer, which sees only the bounds of the whole record.
scripts/build.sh build-asan -DLOBEMAP_SANITIZE=ON -DLOBEMAP_FUZZ=ON -DCMAKE_CXX_FLAGS=-D_GLIBCXX_ASSERTIONS
cd build-asan
ctest --output-on-failure -j "$(nproc)" -E '^window_test$' "$@"
# The window program loads the system's X11, GL and D-Bus libraries at run time, and some of
# them keep memory until the end without freeing it; such leaks cannot be told from ours once
# those libraries are unloaded, so this one test runs without leak detection. Every other
# report still stops it.
ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" ctest --output-on-failure -R '^window_test$' "$@"
