#!/usr/bin/env bash
# clang-tidy over the library code (every floor from model/ to tools/) with the repository's
# .clang-tidy: bug-prone constructs, needless copies, and functions too tangled to read (a
# cognitive complexity above 25). Uses build/compile_commands.json (./scripts/build.sh makes
# it); any finding fails.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -f "$build/compile_commands.json" ] || { echo "check-tidy.sh: run ./scripts/build.sh first" >&2; exit 1; }
run-clang-tidy -p "$build" -j "$(nproc)" -quiet \
  "$(pwd)/(model|files|engine|console|program|antenna|plot|app|frontend|tools)/.*\.cpp$"
