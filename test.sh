#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs every test. The
# test run starts its own Gopher servers on loopback and stops them again.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh test
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)"
exec ctest --test-dir build --output-on-failure -j"$(nproc)" "$@"
