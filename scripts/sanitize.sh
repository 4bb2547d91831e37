#!/usr/bin/env bash
# Builds the program, its tests and tools with AddressSanitizer and UBSan in
# a build directory of their own and runs the whole test suite there. Extra
# arguments go to ctest (for example -R engine). The build directory can be
# chosen with TARNWICK_SANITIZE_DIR, the parallel jobs with JOBS.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${TARNWICK_SANITIZE_DIR:-$root/build-sanitize}
jobs=${JOBS:-4}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWICK_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$jobs"

# The first error ends the test that hit it, with the stack that led there.
# Leaks are checked too: the suite is free of them, Qt's included.
# Reports from inside system libraries that are not ours are suppressed by
# name in asan.supp.
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:abort_on_error=0:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:print_summary=1:suppressions=$root/scripts/asan.supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1:print_summary=1}

ctest --test-dir "$build" -j"$jobs" --output-on-failure "$@"
