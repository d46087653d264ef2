#!/usr/bin/env bash
# Installs the Debian packages lobemap needs to build, run and test, skipping those present.
# As root it runs apt-get itself; as another user it goes through sudo, never asking for a
# password (sudo -n); where neither works it names the command to run and fails.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libsdl2-dev libpng-dev zlib1g-dev
  console-setup-linux            # the 8 x 16 console font (Uni2-VGA16.psf.gz)
  libcli11-dev                   # the command-line options of every program
  googletest libgtest-dev libbenchmark-dev
  xvfb xdotool                   # the window test: a real X server and real key events
  clang libclang-rt-14-dev       # the clang build and the fuzz targets (libFuzzer)
  clang-format                   # the format check (scripts/check-format.sh)
  clang-tidy                     # the library code's checks (scripts/check-tidy.sh)
  time hyperfine                 # the benchmarks' whole-process timing
  emscripten node-acorn          # the web page (WebAssembly); acorn for emscripten's optimiser
  chromium chromium-driver python3-selenium  # the web page's test in a real browser
  libtomlplusplus-dev            # lobemap-array: the site files (TOML)
  python3-dev pybind11-dev python3-numpy python3-pytest python3-matplotlib  # the Python module
  python3-setuptools python3-wheel python3-build python3-venv python3-pip python3-mypy  # its package
  libsleef-dev                   # vector sine and cosine of the array sum
  nettle-dev                     # lobemap-convert: the SHA-256 of a converted file's source
  libnlopt-dev libnlopt-cxx-dev  # lobemap-array --find: the optimiser
  nlohmann-json3-dev             # lobemap-array --find --json
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi

# sudo resets the environment: the front end's setting goes through env, after sudo.
as_root=(env DEBIAN_FRONTEND=noninteractive)
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1 || ! sudo -n true 2>/dev/null; then
    {
      echo "setup.sh: these Debian packages are missing: ${missing[*]}"
      echo "setup.sh: installing them needs root, and sudo is not available without a password."
      echo "Run as root:"
      echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
      echo "or as a user allowed to use sudo:"
      echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}"
    } >&2
    exit 1
  fi
  as_root=(sudo -n "${as_root[@]}")
fi

echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
