#!/usr/bin/env bash
# Runs one fuzz target for a number of seconds: tools/fuzz.sh level|curve|store|mesh_tool SECONDS [JOBS]
# Builds the sanitized fuzz tree in build-fuzz/ with clang (installed when missing), keeps the corpus
# in build-fuzz/corpus/TARGET (seeded from the built-in levels) and any crashing input in
# build-fuzz/crashes/TARGET/ and the fuzzer's output in build-fuzz/logs/TARGET.log; prints its final
# figures. Exits non-zero when the target crashed or a sanitizer reported.
set -euo pipefail
cd "$(dirname "$0")/.."
target="${1:?usage: tools/fuzz.sh level|curve|store|mesh_tool SECONDS [JOBS]}"
seconds="${2:?usage: tools/fuzz.sh TARGET SECONDS [JOBS]}"
jobs="${3:-1}"
case "$target" in level | curve | store | mesh_tool) ;; *) echo "fuzz.sh: unknown target '$target'" >&2; exit 2 ;; esac

tools/install-packages.sh clang cmake make nlohmann-json3-dev
if [ ! -f build-fuzz/CMakeCache.txt ]; then
    launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DARCHERS_FUZZ=ON "${launcher[@]}" >/dev/null
fi
cmake --build build-fuzz -j"${ARCHERS_JOBS:-$(nproc)}" --target "fuzz_$target" >/dev/null

corpus="build-fuzz/corpus/$target"
crashes="build-fuzz/crashes/$target"
mkdir -p "$corpus" "$crashes"
if [ -z "$(ls -A "$corpus")" ]; then
    if [ "$target" = store ]; then
        printf '{"currentLevel": 3, "randomLevel": 0, "skinprogress": 0.25, "tutorial": 1}\n' >"$corpus/store"
        printf '{}' >"$corpus/empty"
    else
        cp levels/*.json "$corpus/"
    fi
fi
# The mesh thread of a level outlives its world; the leaks it leaves at exit are not faults.
options=(-max_total_time="$seconds" -timeout=30 -rss_limit_mb=3072 -artifact_prefix="$crashes/" -print_final_stats=1)
[ "$target" = level ] && export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
if [ "$jobs" -gt 1 ]; then options+=(-fork="$jobs"); fi
mkdir -p build-fuzz/logs
log="build-fuzz/logs/$target.log"
if ! "build-fuzz/tests/fuzz/fuzz_$target" "${options[@]}" "$corpus" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz.sh: $target failed; the input is in $crashes/, the whole output in $log" >&2
    exit 1
fi
echo "fuzz $target: $(grep -o 'cov: [0-9]*' "$log" | tail -n 1), $(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}') runs in $seconds s"
