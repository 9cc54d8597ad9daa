#!/usr/bin/env bash
# Builds the browser page into BUILD/page with emscripten and checks it in
# headless chromium against the native program's snapshots, and its main
# paths in headless Firefox ESR.
#   tests/web/run.sh BUILD VERTOLAN_BINARY
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
vertolan=$2
for tool in emcmake node /usr/bin/chromium /usr/bin/firefox-esr; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/install-deps.sh" >&2; exit 1; }
done
page=$("$here/../../scripts/build-web.sh" "$build")
status=0
node "$here/page_test.mjs" --page "$page" --vertolan "$vertolan" || status=1
node "$here/firefox_test.mjs" --page "$page" --vertolan "$vertolan" || status=1
exit $status
