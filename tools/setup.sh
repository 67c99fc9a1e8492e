#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then configures and builds in
# build/. Shared by play.sh and test.sh; quick when nothing changed.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ make libgtest-dev libbenchmark-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core
    libglfw3-dev libgl1-mesa-dri libegl-dev libgles-dev libopenal-dev xvfb xauth)

tools/install-packages.sh "${packages[@]}"

build_type="${ARCHERS_BUILD_TYPE:-RelWithDebInfo}"
if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE="$build_type" >/dev/null
fi
cmake --build build -j"$(nproc)" "$@"
