#!/usr/bin/env bash
# The decimal conversions built with emscripten (the C library's snprintf and strtof, run in
# node) print exactly what the native build prints through <charconv>.
# Usage: decimal_chars_check.sh NATIVE_PRINTER WEB_PRINTER.js. Exit 77 (skip) when the web
# printer was not built (scripts/web.sh builds it) or node is missing.
set -u
native=$1
web=$2
if [ ! -f "$web" ]; then
  echo "SKIP: $web is not built (scripts/web.sh builds it)"
  exit 77
fi
if ! command -v node >/dev/null; then
  echo "SKIP: node is not installed"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$native" >"$work/native" || { echo "FAIL: $native failed"; exit 1; }
node "$web" >"$work/web" || { echo "FAIL: node $web failed"; exit 1; }
if ! cmp -s "$work/native" "$work/web"; then
  echo "FAIL: the web build's decimal conversions differ from <charconv>:"
  diff "$work/native" "$work/web" | head -20
  exit 1
fi
echo "ok: $(wc -l <"$work/native") conversions alike"
