#!/usr/bin/env bash
# Builds the game and plays it. Extra arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh --target archers
echo "No window yet: running the headless build."
exec build/app/archers --headless "$@"
