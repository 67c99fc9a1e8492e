#!/usr/bin/env bash
# Builds everything, the web build too, and runs every test; exits non-zero on any failure.
#   ./test.sh           the full run (CI runs this)
#   ./test.sh --quick   the native build's unit tests only, for the edit loop: no web build, no
#                       browser, no screenshots or window
set -euo pipefail
cd "$(dirname "$0")"
quick=0
case "${1:-}" in
    "") ;;
    --quick) quick=1 ;;
    *)
        echo "test.sh: unknown option '$1' (try --quick)" >&2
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
