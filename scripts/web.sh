#!/usr/bin/env bash
# Builds the web pages into build-web/ with Debian's emscripten, from the same sources as the
# native build: the classic program (lobemap.html, .js, .wasm), the site designer
# (designer.html, .js, .wasm) and their service worker (offline.js).
#   scripts/web.sh            build
#   scripts/web.sh serve      build, then serve them on http://127.0.0.1:8000/
#                             (another port: PORT=8080 scripts/web.sh serve)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-web
# emscripten's JavaScript optimiser needs Debian's acorn (package node-acorn).
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
if ! command -v emcmake >/dev/null; then
  echo "web.sh: emscripten is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
emcmake cmake -S . -B "$dir" -DLOBEMAP_WEB=ON -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
cmake --build "$dir" -j "$(nproc)"
touch "$dir/built.stamp"  # the sources as of this build (web_test checks it)
ls -l "$dir"/lobemap.html "$dir"/lobemap.js "$dir"/lobemap.wasm \
      "$dir"/designer.html "$dir"/designer.js "$dir"/designer.wasm "$dir"/offline.js |
  awk '{print $5, $9}'
if [ "${1:-}" = serve ]; then
  port=${PORT:-8000}
  echo "Serving http://127.0.0.1:$port/lobemap.html and http://127.0.0.1:$port/designer.html (Ctrl-C stops)"
  exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory "$dir"
fi
