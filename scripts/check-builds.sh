#!/usr/bin/env bash
# A packager's builds: every program from plain CMake in each build type, with the
# distribution's hardening flags, by g++ and by clang++, warnings as errors, each into
# build-pkg/<compiler>-<type>/; then `cmake --install` of one of them into a staging folder,
# checked for the package's layout.
#
#   scripts/check-builds.sh [TYPE...]     (default: Debug RelWithDebInfo Release; JOBS=N jobs)
set -euo pipefail
cd "$(dirname "$0")/.."
hardening="-O2 -fstack-protector-strong -D_FORTIFY_SOURCE=2 -Wformat -Werror=format-security"
types=("$@")
if [ ${#types[@]} -eq 0 ]; then types=(Debug RelWithDebInfo Release); fi
programs=(lobemap lobemap-script lobemap-calc lobemap-convert lobemap-array)
for cxx in g++ clang++; do
  for type in "${types[@]}"; do
    dir=build-pkg/$cxx-$type
    echo "== $cxx $type"
    CXXFLAGS="$hardening" cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$type" \
      -DCMAKE_CXX_COMPILER="$cxx" -DLOBEMAP_TESTS=OFF -DLOBEMAP_WERROR=ON >/dev/null
    # clang++ builds the programs alone: the Python module, built by g++ here for the install,
    # is built in Release by its own packaging too (python_install).
    targets=()
    if [ "$cxx" = clang++ ]; then targets=(--target "${programs[@]}"); fi
    cmake --build "$dir" -j "${JOBS:-$(nproc)}" "${targets[@]}"
  done
done
stage=build-pkg/stage
rm -rf "$stage"
cmake --install "build-pkg/g++-${types[-1]}" --prefix "$stage/usr" >/dev/null
for f in usr/bin/lobemap usr/bin/lobemap-script usr/bin/lobemap-calc usr/bin/lobemap-convert \
  usr/bin/lobemap-array \
  usr/share/doc/lobemap/README.md; do
  [ -e "$stage/$f" ] || { echo "cmake --install left out /$f"; exit 1; }
done
for program in "${programs[@]}"; do
  "$stage/usr/bin/$program" --version
done
echo "packager builds: all built, installed layout as expected"
