#!/usr/bin/env bash
# The project's commands, for a machine with nothing but this clone: each
# installs the Debian 12 packages it needs first (with sudo when not root).
#   ./vertolan.sh run [OPTION...]   builds the program only (build/vertolan) and
#                                   starts it with the options given
#   ./vertolan.sh test              builds and runs the whole test suite
#   ./vertolan.sh web               builds the browser page into build-web/page/
#   ./vertolan.sh bench [ARG...]    builds and runs the benchmarks
#   ./vertolan.sh package           builds the Debian package
#                                   build/vertolan_VERSION-1_ARCH.deb
set -euo pipefail
cd "$(dirname "$0")"

usage() {
  echo "usage: ./vertolan.sh run [OPTION...] | test | web | bench [ARG...] | package" >&2
  exit 64
}

jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}  # JOBS=N to share the machine

case "${1:-}" in
  run)
    shift
    scripts/install-deps.sh program
    # A first configure leaves out the tests and benchmarks, whose libraries
    # only the test command installs; later runs keep what the folder has.
    options=()
    [ -f build/CMakeCache.txt ] || options=(-DVERTOLAN_TESTS=OFF -DVERTOLAN_BENCH=OFF)
    cmake --preset release "${options[@]}" >/dev/null
    cmake --build build -j "$jobs" --target vertolan
    exec build/vertolan "$@"
    ;;
  test)
    [ $# -eq 1 ] || usage
    scripts/install-deps.sh program web tests package
    exec scripts/run-tests.sh
    ;;
  web)
    [ $# -eq 1 ] || usage
    scripts/install-deps.sh program web
    exec scripts/build-web.sh
    ;;
  bench)
    shift
    scripts/install-deps.sh program web tests
    cmake --preset release -DVERTOLAN_TESTS=ON -DVERTOLAN_BENCH=ON >/dev/null
    cmake --build build -j "$jobs"
    exec scripts/run-bench.sh "$@"
    ;;
  package)
    [ $# -eq 1 ] || usage
    scripts/install-deps.sh program package
    # As for run: a first configure leaves out the tests and benchmarks.
    options=()
    [ -f build/CMakeCache.txt ] || options=(-DVERTOLAN_TESTS=OFF -DVERTOLAN_BENCH=OFF)
    cmake --preset release "${options[@]}" >/dev/null
    cmake --build build -j "$jobs" --target vertolan vertolan_icons vertolan_manual_page vertolan_changelog
    (cd build && cpack -G DEB)
    ;;
  *)
    usage
    ;;
esac
