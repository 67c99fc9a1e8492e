#!/usr/bin/env bash
# Installs what the browser test needs when missing: Debian's Chromium, and playwright-core from the
# committed lock file into tests/web/node_modules.
set -euo pipefail
cd "$(dirname "$0")"

../../tools/install-packages.sh chromium
command -v npm >/dev/null || ../../tools/install-packages.sh npm
if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
    npm ci --no-audit --no-fund --loglevel=error
fi
