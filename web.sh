#!/usr/bin/env bash
# Builds the game for a phone's browser into build-web/ with Debian's Emscripten, then serves that
# folder on http://127.0.0.1:8080/ with the headers the game's threads need. Installs what is missing.
#
#   ./web.sh              build and serve (Ctrl-C stops the server)
#   ./web.sh --no-serve   build only
#   ./web.sh --port N     serve on port N
set -euo pipefail
cd "$(dirname "$0")"

serve=1
port=8080
while (($#)); do
    case "$1" in
        --no-serve) serve=0 ;;
        --port)
            [ $# -ge 2 ] || { echo "web.sh: --port needs a number" >&2; exit 2; }
            port="$2"
            shift
            ;;
        -h | --help)
            sed -n '2,8s/^# \{0,1\}//p' "$0"
            exit 0
            ;;
        *)
            echo "web.sh: unknown option '$1' (try --help)" >&2
            exit 2
            ;;
    esac
    shift
done

tools/install-packages.sh cmake make emscripten googletest nodejs nlohmann-json3-dev libstb-dev fonts-dejavu-core fonttools brotli

# Emscripten's tools need Debian's JavaScript modules, which the node on PATH does not see.
export NODE_PATH=/usr/share/nodejs
if [ ! -f build-web/CMakeCache.txt ]; then
    emcmake cmake -S . -B build-web -DARCHERS_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build build-web -j"$(nproc)"

if ((serve)); then
    exec node tools/serve-web.js build-web --port "$port"
fi
