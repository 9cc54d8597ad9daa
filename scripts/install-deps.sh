#!/usr/bin/env bash
# Installs the Debian 12 packages of the given lists (scripts/packages/NAME.txt,
# one package a line, # for comments) that are not installed yet, with sudo
# when not root. Safe to run again: with nothing missing it touches nothing.
#   usage: scripts/install-deps.sh program [web] [tests]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

packages=()
for list in "$@"; do
  while read -r line; do
    line=${line%%#*}
    line=${line//[[:space:]]/}
    [ -n "$line" ] && packages+=("$line")
  done < "$root/scripts/packages/$list.txt"
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "install-deps: these packages are missing: ${missing[*]}" >&2
      echo "install-deps: run this as root, or install sudo" >&2
      exit 1
    fi
    as_root=(sudo)
  fi
  echo "install-deps: installing ${missing[*]}"
  # Others may be installing at the same time: wait for apt's lock, don't fail.
  apt=(apt-get -o DPkg::Lock::Timeout=600)
  "${as_root[@]}" "${apt[@]}" update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi
