#!/usr/bin/env bash
# Builds everything, the web build too, and runs every test; exits non-zero on any failure.
#   ./test.sh             the full run (CI runs this)
#   ./test.sh --quick     the native build's unit tests only, for the edit loop: no web build, no
#                         browser, no screenshots or window
#   ./test.sh --sanitize  the native suites built with ASan and UBSan in build-sanitize/, with clang (CI
#                         runs it too)
set -euo pipefail
cd "$(dirname "$0")"
quick=0
case "${1:-}" in
    "") ;;
    --quick) quick=1 ;;
    --sanitize)
        tools/setup.sh --sanitize
        # Halt on the first report (the GL runs leave leaks out: see tests/app/CMakeLists.txt).
        export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
        # The novice's curve plays every level up to twenty times over; sanitized that is hours of
        # CPU for no code that the other level runs (the novice's own among them) leave unchecked.
        # The full run plays it.
        exec ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)" -E TheNoviceMeetsAGentleCurve
        ;;
    *)
        echo "test.sh: unknown option '$1' (try --quick or --sanitize)" >&2
        exit 2
        ;;
esac
tools/setup.sh
if ((quick)); then
    exec ctest --test-dir build --output-on-failure -j"$(nproc)" -L unit
fi
./web.sh --no-serve
tests/web/setup.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"
# Each fuzz target for half a minute, side by side, where clang is there (.ci/run installs it).
if command -v clang++ >/dev/null; then tools/fuzz.sh all 30; fi
