#!/usr/bin/env bash
# Takes the README's picture: Tarnwick under a private X server, optionally
# on a URL. Usage: scripts/screenshot.sh OUT.png [gopher://...]
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "$1"); shift
cmake --build build --target tarnwick -j"$(nproc)" >/dev/null
export TWK_CONFIG=$(mktemp -d)
trap 'rm -rf "$TWK_CONFIG"' EXIT
xvfb-run -a -s "-screen 0 1280x800x24" build/bin/tarnwick --screenshot="$out" "$@"
echo "wrote $out"
