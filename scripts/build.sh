#!/usr/bin/env bash
# Configures and builds lobemap into build/ (or the folder given as the first argument;
# further arguments go to cmake). LOBEMAP_WERROR=ON in the environment (CI sets it) turns
# compiler warnings into errors.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLOBEMAP_WERROR="${LOBEMAP_WERROR:-OFF}" \
  "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)"
