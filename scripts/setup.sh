#!/usr/bin/env bash
# Installs the Debian packages lobemap needs to build, run and test, skipping those present.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libsdl2-dev libpng-dev zlib1g-dev
  console-setup-linux            # the 8 x 16 console font (Uni2-VGA16.psf.gz)
  googletest libgtest-dev libbenchmark-dev
  xvfb xdotool                   # the window test: a real X server and real key events
  clang libclang-rt-14-dev       # the fuzz targets (libFuzzer)
  time hyperfine                 # the benchmarks' whole-process timing
  python3-dev pybind11-dev python3-numpy python3-pytest python3-matplotlib  # the Python module
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo -E apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
