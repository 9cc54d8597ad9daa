#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and benchmarking need.
# Safe to run again: it only asks apt for what is missing.
set -euo pipefail

packages=(
  g++ cmake make pkg-config git
  libpng-dev libsixel-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libvterm-dev tmux
  libmuparser-dev
  clang libclang-rt-14-dev
  libsdl2-dev libx11-dev
  xvfb xdotool x11-apps x11-utils imagemagick
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
