#!/usr/bin/env bash
# Takes the README's picture: Tarnwick under a private X server, browsing
# the test servers' content. Usage: scripts/screenshot.sh [OUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-docs/screenshot.png}")
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target tarnwick-screenshot -j"$(nproc)" >/dev/null
work=$(mktemp -d)
trap 'scripts/peers.sh stop "$work/peers" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
scripts/peers.sh start "$work/peers" >/dev/null
. "$work/peers/peers.env"
export TWK_CONFIG="$work"
xvfb-run -a -s "-screen 0 1280x800x24" build/bin/tarnwick-screenshot "$out" \
    "gopher://127.0.0.1:$PYGOPHERD_PORT/" \
    "gopher://127.0.0.1:$GOPHERNICUS_PORT/1/subdir" \
    "gopher://127.0.0.1:$PYGOPHERD_PORT/0/plain.txt"
echo "wrote $out"
