#!/usr/bin/env bash
# Builds everything, the web build too, and runs every test; exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
./web.sh --no-serve
tests/web/setup.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"
