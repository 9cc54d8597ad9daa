#!/usr/bin/env bash
# Builds the browser page with Debian's emscripten into BUILD/page/ (BUILD is
# build-web unless given) and prints that folder: index.html, vertolan.js and
# vertolan.wasm, the whole of what a static web server needs to serve.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-web}
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 8 ] && jobs=8

# emcc runs its JavaScript tools with the node on PATH; Debian's modules for
# them (acorn and the rest) are found there only by Debian's own node.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
mkdir -p "$build"
log="$build/build-web.log"
if ! { emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVERTOLAN_WERROR=ON &&
       cmake --build "$build" -j "$jobs"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "build-web: the page did not build" >&2
  exit 1
fi
echo "$build/page"
