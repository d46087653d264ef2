#!/usr/bin/env bash
# Writes the web designer's sample antennas (frontend/web/designer/samples/) with
# lobemap-convert from the project's own test patterns; the designer's test checks that the
# committed files are what this gives.
#   scripts/designer-samples.sh [BUILD_DIR]     (default build, where lobemap-convert is)
set -euo pipefail
cd "$(dirname "$0")/.."
convert=${1:-build}/lobemap-convert
out=frontend/web/designer/samples
mkdir -p "$out"
"$convert" tests/fixtures/msi/panel_t6.msi "$out/PANEL_T6.ANT" >/dev/null
"$convert" tests/fixtures/msi/omni_6.pln "$out/omni_6.msi" >/dev/null
"$convert" tests/fixtures/antenna/panel_offaxis.ant "$out/panel_65.msi" >/dev/null
"$convert" tests/fixtures/array/beam14.msi "$out/beam14.pln" >/dev/null
