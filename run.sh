#!/usr/bin/env bash
# Builds Tarnwick and starts it. Any arguments (a gopher:// URL) are passed on.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh build
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target tarnwick -j"$(nproc)"
exec build/bin/tarnwick "$@"
