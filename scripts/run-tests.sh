#!/usr/bin/env bash
# Builds and runs the test suite: once optimised, once under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}  # JOBS=N to share the machine

# The run command may have configured build/ without the tests: turn them on.
cmake --preset release -DVERTOLAN_WERROR=ON -DVERTOLAN_TESTS=ON -DVERTOLAN_BENCH=ON >/dev/null
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")

# The fuzz targets (the formula engine, the terminal's key decoder, the
# key-script parser), for a bounded time under the sanitizers.
scripts/run-fuzz.sh 60

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake --preset asan >/dev/null
cmake --build build-asan -j "$jobs"
(cd build-asan && ctest --output-on-failure -j "$jobs")
