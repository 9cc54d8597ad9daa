#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and benchmarking need,
# and the npm packages of the browser page's tests (tests/web, from its lock
# file). Safe to run again: it only asks apt and npm for what is missing.
set -euo pipefail

packages=(
  g++ cmake make pkg-config git
  libpng-dev libsixel-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libvterm-dev tmux
  libmuparser-dev hyperfine
  clang libclang-rt-14-dev
  # the desktop window, and its test on a virtual display
  libsdl2-dev libx11-dev
  xvfb xdotool x11-apps x11-utils imagemagick
  # the browser page, its tests, and the README's local server
  emscripten
  chromium
  nodejs
  npm
  python3
)

# nodesource's nodejs carries its own npm and conflicts with Debian's.
has_command() { [ "$1" = npm ] && command -v npm >/dev/null; }

missing=()
for p in "${packages[@]}"; do
  has_command "$p" && continue
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# puppeteer-core drives Debian's chromium; it downloads no browser of its own.
web_tests="$(dirname "$0")/../tests/web"
if [ ! -f "$web_tests/node_modules/.package-lock.json" ] ||
   [ "$web_tests/package-lock.json" -nt "$web_tests/node_modules/.package-lock.json" ]; then
  (cd "$web_tests" && npm ci --no-audit --no-fund --loglevel=error)
fi
