#!/usr/bin/env bash
# Builds the game and plays it. Extra arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh --target archers
# A window when there is a display (else the game says so and plays headless); --headless asks for that.
exec build/app/archers "$@"
