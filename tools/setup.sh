#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then configures and builds in
# build/. With --sanitize first it builds the sanitized tree in build-sanitize/ instead: clang, ASan and
# UBSan, the native suites and the fuzz targets. Other arguments go to `cmake --build` (e.g. --target
# archers). Shared by play.sh, test.sh and tools/fuzz.sh; quick when nothing changed.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ make libgtest-dev libbenchmark-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core
    libglfw3-dev libgl1-mesa-dri libegl-dev libgles-dev libopenal-dev xvfb xauth)
build_dir=build
configure=()
compiler=""
if [ "${1:-}" = --sanitize ]; then
    shift
    packages+=(clang)
    build_dir=build-sanitize
    compiler=clang++
    configure=(-DCMAKE_CXX_COMPILER="$compiler" -DARCHERS_SANITIZE=ON)
fi

tools/install-packages.sh "${packages[@]}"

build_type="${ARCHERS_BUILD_TYPE:-RelWithDebInfo}"
# CI: warnings are errors, and no debug info.
werror=OFF
debug_info=ON
[ "${CI:-}" = true ] && werror=ON debug_info=OFF
# Configured again whenever the wanted build type, CI mode or compiler differs from the cached one; a
# tree of another compiler is configured from scratch.
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build_dir/CMakeCache.txt" 2>/dev/null; }
fresh=()
if [ -n "$compiler" ] && [ -f "$build_dir/CMakeCache.txt" ] &&
    [ "$(cached CMAKE_CXX_COMPILER)" != "$(command -v "$compiler")" ]; then
    fresh=(--fresh)
fi
if ((${#fresh[@]})) || [ "$(cached CMAKE_BUILD_TYPE)" != "$build_type" ] || [ "$(cached ARCHERS_WERROR)" != "$werror" ] ||
    [ "$(cached ARCHERS_DEBUG_INFO)" != "$debug_info" ]; then
    cmake "${fresh[@]}" -S . -B "$build_dir" -DCMAKE_BUILD_TYPE="$build_type" -DARCHERS_WERROR="$werror" \
        -DARCHERS_DEBUG_INFO="$debug_info" "${configure[@]}" >/dev/null
fi
cmake --build "$build_dir" -j"$(nproc)" "$@"
