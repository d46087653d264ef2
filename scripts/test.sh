#!/usr/bin/env bash
# Sets up what is missing, builds, and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build
# The web page, which the browser test (web_test) runs in headless Chromium.
if command -v emcmake >/dev/null; then
  scripts/web.sh
else
  echo "test.sh: emscripten is not installed; the web page is not built and web_test skips"
fi
(cd build && ctest --output-on-failure -j "$(nproc)")
