#!/usr/bin/env bash
# Builds the Debian package as Debian builds it, `dpkg-buildpackage -us -uc -b`,
# in a copy of the source tree under BUILD/package/ (BUILD is build unless
# given), so that the tree itself gets no build folder or staging area of
# debhelper's. The .deb, its -dbgsym, .buildinfo and .changes land in
# BUILD/package/; the two .deb files are copied to BUILD/ too.
#   usage: scripts/build-package.sh [BUILD]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

version=$(dpkg-parsechangelog -SVersion)
work=$build/package
source=$work/vertolan-${version%-*}
rm -rf "$work"
mkdir -p "$source"

# The files of the tree as git knows them, with changes not yet committed and
# files not yet added (but not those .gitignore leaves out); a tree without
# git history (a source tarball) is taken whole, less its build folders.
source_files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard |
      while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done
  else
    find . -path './build*' -prune -o -path './obj-*' -prune -o -type f -printf '%P\0'
  fi
}
source_files | tar --null -T - -cf - | tar -xf - -C "$source"

log=$work/build.log
if ! (cd "$source" && dpkg-buildpackage -us -uc -b -j"$jobs") >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "build-package: dpkg-buildpackage failed (whole log: $log)" >&2
  exit 1
fi
cp "$work"/*_"$version"_*.deb "$build"/
ls "$build"/vertolan_"$version"_*.deb
