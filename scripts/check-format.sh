#!/usr/bin/env bash
# Checks that every tracked C++ file is as clang-format (with the repository's .clang-format)
# writes it; lists the files that are not and fails. `clang-format -i FILE` mends one.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
