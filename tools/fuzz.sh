#!/usr/bin/env bash
# Runs fuzz targets for a number of seconds each:
#   tools/fuzz.sh level|curve|store|mesh_tool SECONDS [JOBS]   one target, in JOBS processes
#   tools/fuzz.sh all SECONDS                                   the four, as many at once as there are cores
# Builds them in the sanitized tree, build-sanitize/ (tools/setup.sh --sanitize, with clang), keeps each
# target's corpus in build-sanitize/corpus/TARGET (seeded from the built-in levels), any crashing input
# in build-sanitize/crashes/TARGET/ and the fuzzer's output in build-sanitize/logs/TARGET.log; prints
# the final figures. Exits non-zero when a target crashed or a sanitizer reported.
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: tools/fuzz.sh level|curve|store|mesh_tool|all SECONDS [JOBS]"
target="${1:?$usage}"
seconds="${2:?$usage}"
jobs="${3:-1}"
case "$target" in
    level | curve | store | mesh_tool) targets=("$target") ;;
    all) targets=(level curve store mesh_tool) ;;
    *) echo "fuzz.sh: unknown target '$target' ($usage)" >&2; exit 2 ;;
esac

tools/setup.sh --sanitize --target "${targets[@]/#/fuzz_}" >/dev/null
tree=build-sanitize

# One target's run, its output in its log.
run() {
    local target="$1" corpus="$tree/corpus/$1" crashes="$tree/crashes/$1"
    mkdir -p "$corpus" "$crashes" "$tree/logs"
    if [ -z "$(ls -A "$corpus")" ]; then
        if [ "$target" = store ]; then
            printf '{"currentLevel": 3, "randomLevel": 0, "skinprogress": 0.25, "tutorial": 1}\n' >"$corpus/store"
            printf '{}' >"$corpus/empty"
        else
            cp levels/*.json "$corpus/"
        fi
    fi
    local options=(-max_total_time="$seconds" -timeout=30 -rss_limit_mb=3072 -artifact_prefix="$crashes/"
        -print_final_stats=1)
    if [ "$jobs" -gt 1 ]; then options+=(-fork="$jobs"); fi
    # The mesh thread of a level outlives its world; the leaks it leaves at exit are not faults.
    local leaks="${ASAN_OPTIONS:-}"
    [ "$target" = level ] && leaks="${ASAN_OPTIONS:-detect_leaks=0}"
    ASAN_OPTIONS="$leaks" "$tree/tests/fuzz/fuzz_$target" "${options[@]}" "$corpus" >"$tree/logs/$target.log" 2>&1
}

# Side by side, no more at once than there are cores.
declare -A pid
failed=()
finish() { wait "${pid[$1]}" || failed+=("$1"); }
started=()
for target in "${targets[@]}"; do
    if ((${#started[@]} >= $(nproc))); then
        finish "${started[0]}"
        started=("${started[@]:1}")
    fi
    run "$target" &
    pid[$target]=$!
    started+=("$target")
done
for target in "${started[@]}"; do finish "$target"; done

for target in "${targets[@]}"; do
    log="$tree/logs/$target.log"
    if [[ " ${failed[*]} " == *" $target "* ]]; then
        tail -n 60 "$log"
        echo "fuzz.sh: $target failed; the input is in $tree/crashes/$target/, the whole output in $log" >&2
    else
        echo "fuzz $target: $(grep -o 'cov: [0-9]*' "$log" | tail -n 1)," \
            "$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}') runs in $seconds s"
    fi
done
((${#failed[@]} == 0))
