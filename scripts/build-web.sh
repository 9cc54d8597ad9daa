#!/usr/bin/env bash
# Builds the browser page with Debian's emscripten into BUILD/page/ (BUILD is
# build-web unless given) and prints that folder: index.html and its js/, vertolan.js,
# vertolan.wasm and the icons icon-SIZE.png, the whole of what a static web
# server needs to serve.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-web}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}  # JOBS=N to share the machine
[ "$jobs" -gt 8 ] && jobs=8

# emcc runs its JavaScript tools with the node on PATH; Debian's modules for
# them (acorn and the rest) are found there only by Debian's own node.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
mkdir -p "$build"
log="$build/build-web.log"
if ! { emcmake cmake --preset web -B "$build" &&
       cmake --build "$build" -j "$jobs"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "build-web: the page did not build" >&2
  exit 1
fi
# The icons are drawn by the program's own code, built natively for this
# machine (the page's build makes WebAssembly).
icons="$build/icon-tool"
if ! { cmake --preset icon-tool -B "$icons" &&
       cmake --build "$icons" -j "$jobs" --target make_icons &&
       "$icons/make_icons" "$build/page"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "build-web: the page's icons were not made" >&2
  exit 1
fi
echo "$build/page"
