#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then configures and builds in
# build/ (or $ARCHERS_BUILD_DIR, configured with $ARCHERS_CMAKE_ARGS). Shared by play.sh and test.sh;
# quick when nothing changed.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ make libgtest-dev libbenchmark-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core
    libglfw3-dev libgl1-mesa-dri libegl-dev libgles-dev libopenal-dev xvfb xauth)

tools/install-packages.sh "${packages[@]}"

build_type="${ARCHERS_BUILD_TYPE:-RelWithDebInfo}"
werror=OFF
[ "${CI:-}" = true ] && werror=ON
build_dir="${ARCHERS_BUILD_DIR:-build}"
# Configured again whenever the wanted build type or warning mode differs from the cached one.
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build_dir/CMakeCache.txt" 2>/dev/null; }
if [ "$(cached CMAKE_BUILD_TYPE)" != "$build_type" ] || [ "$(cached ARCHERS_WERROR)" != "$werror" ]; then
    # shellcheck disable=SC2086 # the extra arguments are words
    cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE="$build_type" -DARCHERS_WERROR="$werror" ${ARCHERS_CMAKE_ARGS:-} >/dev/null
fi
cmake --build "$build_dir" -j"$(nproc)" "$@"
