#!/usr/bin/env bash
# The Debian package as Debian and a user meet it: made by cpack from this
# build, checked by lintian, and unpacked into a scratch folder, where the
# program runs and its manual page shows.
#   tests/package/package_test.sh BUILD
set -u
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb=$work/out/vertolan_${version}-1_$(dpkg --print-architecture).deb
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack"; }
[ -f "$deb" ] || { fail "no $(basename "$deb"): $(ls "$work/out")"; echo "0 passed, $failures failed"; exit 1; }

# No error and no warning but the one that only Debian's own archive needs
# (docs/testing.md says why).
lintian --fail-on error,warning --suppress-tags initial-upload-closes-no-bugs "$deb" >"$work/lintian.txt" 2>&1 ||
  fail "lintian: $(grep -v '^running with root' "$work/lintian.txt")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vertolan ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version-1" ] || fail "Version: $(field Version)"
[[ "$(field Depends)" == *"libc6 (>= "* ]] || fail "Depends lacks libc6: $(field Depends)"
[[ "$(field Depends)" != *sdl* ]] || fail "SDL2 among the Depends: $(field Depends)"
[ "$(field Recommends)" = libsdl2-2.0-0 ] || fail "Recommends: $(field Recommends)"

root=$work/root
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x"
for file in usr/bin/vertolan usr/share/man/man1/vertolan.1.gz usr/share/applications/vertolan.desktop \
            usr/share/doc/vertolan/README.md usr/share/doc/vertolan/copyright \
            usr/share/doc/vertolan/changelog.Debian.gz; do
  [ -f "$root/$file" ] || fail "no /$file in the package"
done
for size in 16 32 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x$size/apps/vertolan.png
  [[ "$(file -b "$icon" 2>&1)" == "PNG image data, $size x $size, "* ]] || fail "icon $size: $(file -b "$icon" 2>&1)"
done
grep -qx 'Icon=vertolan' "$root/usr/share/applications/vertolan.desktop" || fail "the desktop entry has no Icon=vertolan"

# The copyright file in Debian's machine-readable format, with both licences.
copyright=$root/usr/share/doc/vertolan/copyright
head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "copyright: no Format line"
for licence in MIT OFL-1.1; do
  grep -qx "License: $licence" "$copyright" || fail "copyright names no $licence"
done
grep -q '^ SIL OPEN FONT LICENSE Version 1.1' "$copyright" || fail "copyright lacks the OFL's text"
grep -q '^ Permission is hereby granted, free of charge' "$copyright" || fail "copyright lacks the MIT licence's text"

# The unpacked program, run as a user runs it, and its manual page.
mkdir "$work/run" && cd "$work/run" || exit 1
"$root/usr/bin/vertolan" --scale 2 --keys '1sin(x)<Enter><snap main.txt>N<snap plot.png><Esc>P' >/dev/null 2>&1 ||
  fail "the unpacked program: exit $?"
grep -q ' 1) sin(x) ' main.txt 2>/dev/null || fail "main.txt lacks the formula"
[[ "$(file -b plot.png 2>&1)" == "PNG image data, 1280 x 960, 4-bit colormap"* ]] || fail "plot.png: $(file -b plot.png 2>&1)"
MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/vertolan.1.gz" >"$work/page.txt" 2>"$work/man.err" ||
  fail "man -l: exit $?"
[ -s "$work/man.err" ] && fail "man -l warns: $(cat "$work/man.err")"
grep -qx NAME "$work/page.txt" && grep -q -- '--scale' "$work/page.txt" || fail "the manual page as shown: $(head -3 "$work/page.txt")"

echo "$((failures == 0 ? 1 : 0)) passed, $failures failed"
[ "$failures" -eq 0 ]
