#!/usr/bin/env bash
# The project's commands, for a machine with nothing but this clone: each
# installs the Debian 12 packages it needs first (with sudo when not root).
#   ./vertolan.sh run [OPTION...]   builds the program only (build/vertolan) and
#                                   starts it with the options given
#   ./vertolan.sh test              builds and runs the whole test suite
#   ./vertolan.sh web               builds the browser page into build-web/page/
#   ./vertolan.sh bench [ARG...]    builds and runs the benchmarks
#   ./vertolan.sh package           builds the Debian package with
#                                   dpkg-buildpackage into build/package/ and
#                                   copies build/vertolan_VERSION-1_ARCH.deb
#   ./vertolan.sh release           the source tarball, the .deb, a zip of the
#                                   page and their SHA256SUMS in build/release/
set -euo pipefail
cd "$(dirname "$0")"

usage() {
  echo "usage: ./vertolan.sh run [OPTION...] | test | web | bench [ARG...] | package | release" >&2
  exit 64
}

jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}  # JOBS=N to share the machine

# Every build is dated by the last commit, so that the same sources give the
# same files (https://reproducible-builds.org/specs/source-date-epoch/); a
# tree without git history (a source tarball) by its newest changelog entry.
date_builds() {
  [ -n "${SOURCE_DATE_EPOCH:-}" ] && return
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) ||
    SOURCE_DATE_EPOCH=$(date -d "$(sed -n 's/^ -- .*>  //p' debian/changelog | head -1)" +%s)
  export SOURCE_DATE_EPOCH
}

case "${1:-}" in
  run)
    shift
    scripts/install-deps.sh program
    date_builds
    # A first configure leaves out the tests and benchmarks, whose libraries
    # only the test command installs; later runs keep what the folder has.
    options=()
    [ -f build/CMakeCache.txt ] || options=(-DVERTOLAN_TESTS=OFF -DVERTOLAN_BENCH=OFF)
    cmake --preset release "${options[@]}" >/dev/null
    # The program and what `cmake --install build` installs with it.
    cmake --build build -j "$jobs" --target vertolan_installed
    exec build/vertolan "$@"
    ;;
  test)
    [ $# -eq 1 ] || usage
    scripts/install-deps.sh program web tests package
    date_builds
    exec scripts/run-tests.sh
    ;;
  web)
    [ $# -eq 1 ] || usage
    scripts/install-deps.sh program web
    date_builds
    exec scripts/build-web.sh
    ;;
  bench)
    shift
    scripts/install-deps.sh program web tests
    date_builds
    cmake --preset release -DVERTOLAN_TESTS=ON -DVERTOLAN_BENCH=ON >/dev/null
    cmake --build build -j "$jobs"
    exec scripts/run-bench.sh "$@"
    ;;
  package)
    [ $# -eq 1 ] || usage
    scripts/install-deps.sh program package
    date_builds
    exec scripts/build-package.sh build
    ;;
  release)
    [ $# -eq 1 ] || usage
    scripts/install-deps.sh program web package release
    date_builds
    exec scripts/make-release.sh build/release
    ;;
  *)
    usage
    ;;
esac
