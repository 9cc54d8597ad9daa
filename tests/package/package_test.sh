#!/usr/bin/env bash
# The Debian package as Debian and a user meet it. Two clones of the sources in
# folders of different names and depths: in the first, `./vertolan.sh run`
# followed by `cmake --install build`, as the README gives them; in both,
# `./vertolan.sh package` (dpkg-buildpackage), whose .deb files must be the
# same to the byte. The package is checked by lintian at pedantic level and
# by hardening-check, its metainfo and desktop entry by their validators, its
# changelogs, Build-Depends and copyright against the sources; then it is
# unpacked and its program and manual page are used.
#   tests/package/package_test.sh SOURCES RELEASE-BINARY
set -u
sources=$(cd "$1" && pwd)
release_binary=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
export JOBS=${JOBS:-4}

first=$work/a/vertolan
second=$work/b/elsewhere/vertolan-copy
for clone in "$first" "$second"; do
  git clone -q "$sources" "$clone" || { fail "git clone into $clone"; echo "0 passed, $failures failed"; exit 1; }
done

# The README's order: run, then install what run built.
(cd "$first" && ./vertolan.sh run --version) >"$work/run.log" 2>&1 || fail "./vertolan.sh run --version: $(tail -3 "$work/run.log")"
cmake --install "$first/build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
  fail "cmake --install after ./vertolan.sh run: $(tail -3 "$work/install.log")"
[ -x "$work/prefix/bin/vertolan" ] && [ -f "$work/prefix/share/man/man1/vertolan.1.gz" ] ||
  fail "the install after ./vertolan.sh run lacks the program or its manual page"

for clone in "$first" "$second"; do
  (cd "$clone" && ./vertolan.sh package) >"$work/package.log" 2>&1 ||
    fail "./vertolan.sh package in $clone: $(tail -5 "$work/package.log")"
done
version=$(sed -n '1s/^vertolan (\(.*\)) .*/\1/p' "$sources/debian/changelog")
arch=$(dpkg --print-architecture)
deb=$first/build/vertolan_${version}_$arch.deb
dbgsym=$first/build/vertolan-dbgsym_${version}_$arch.deb
[ -f "$deb" ] && [ -f "$dbgsym" ] || { fail "no $(basename "$deb") and -dbgsym: $(ls "$first/build")"; echo "0 passed, $failures failed"; exit 1; }

# Reproducible: another folder, the same bytes.
for package in "$deb" "$dbgsym"; do
  cmp -s "$package" "$second/build/$(basename "$package")" ||
    fail "$(basename "$package") differs between the clones: $(cmp "$package" "$second/build/$(basename "$package")" 2>&1)"
done

# No error and no warning but the one that only Debian's own archive needs;
# any tag of lower level must be one docs/testing.md explains.
lintian --pedantic -I --fail-on error,warning --suppress-tags initial-upload-closes-no-bugs "$deb" "$dbgsym" \
  >"$work/lintian.txt" 2>&1 || fail "lintian: $(grep -v '^running with root' "$work/lintian.txt")"
for tag in $(sed -n 's/^[IPX]: [^:]*: \([a-z0-9-]*\).*/\1/p' "$work/lintian.txt" | sort -u); do
  grep -q -- "\`$tag\`" "$sources/docs/testing.md" || fail "lintian's $tag is not explained in docs/testing.md"
done

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vertolan ] || fail "Package: $(field Package)"
for dependency in libsdl2-2.0-0 "libc6 (>= " "libstdc++6 (>= "; do
  [[ "$(field Depends)" == *"$dependency"* ]] || fail "Depends lacks $dependency: $(field Depends)"
done
[ -n "$(field Homepage)" ] || fail "no Homepage"

root=$work/root
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x"
program=$root/usr/bin/vertolan

# The debug symbols package holds the program's symbols, by its build id.
build_id=$(readelf -n "$program" | sed -n 's/.*Build ID: \([0-9a-f]*\)/\1/p')
symbols=usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug
dpkg-deb -x "$dbgsym" "$work/dbgsym" || fail "dpkg-deb -x of the -dbgsym"
[ -n "$build_id" ] && [ -f "$work/dbgsym/$symbols" ] || fail "the -dbgsym package has no /$symbols"

# Hardened as dpkg-buildflags hardens, the package's program and every
# Release build's. Debian 12's own start files (crt1.o) carry no CET marking,
# so no program linked there gets one: the control-flow check is left out,
# and the instructions themselves are looked for instead.
starts_with_endbr64() {  # binary, the file of its symbols: does main start with endbr64?
  local address
  address=$(nm "$2" | sed -n 's/^\([0-9a-f]*\) T main$/\1/p')
  [ -n "$address" ] && objdump -d --start-address="0x$address" --stop-address="$((0x$address + 4))" "$1" | grep -q endbr64
}
for binary in "$program" "$release_binary"; do
  hardening-check --nocfprotection "$binary" >"$work/hardening.txt" 2>&1 ||
    fail "hardening-check $binary: $(grep -v ': yes' "$work/hardening.txt")"
done
if [ "$arch" = amd64 ]; then
  starts_with_endbr64 "$program" "$work/dbgsym/$symbols" || fail "the package's main does not start with endbr64"
  starts_with_endbr64 "$release_binary" "$release_binary" || fail "the Release build's main does not start with endbr64"
fi
# The package links the system's C++ runtime; the Release build its own.
needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
needed "$program" | grep -qx 'libstdc++.so.6' || fail "the package's program does not link libstdc++.so.6"
needed "$release_binary" | grep -q 'libstdc++' && fail "the Release build links the shared libstdc++"

# What a desktop and a software centre read; one id for entry, icon, metainfo.
id=io.github.vertolan
entry=$root/usr/share/applications/$id.desktop
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
desktop-file-validate "$entry" >"$work/desktop.txt" 2>&1 || fail "desktop-file-validate: $(cat "$work/desktop.txt")"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.txt" 2>&1 || fail "appstreamcli validate: $(cat "$work/appstream.txt")"
grep -qx "Icon=$id" "$entry" || fail "the desktop entry's icon is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the metainfo launches no $id.desktop"
for size in 16 32 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x$size/apps/$id.png
  [[ "$(file -b "$icon" 2>&1)" == "PNG image data, $size x $size, "* ]] || fail "icon $size: $(file -b "$icon" 2>&1)"
done
for file in usr/share/man/man1/vertolan.1.gz usr/share/doc/vertolan/README.md usr/share/doc/vertolan/copyright \
            usr/share/doc/vertolan/changelog.Debian.gz usr/share/doc/vertolan/changelog.gz \
            usr/share/bash-completion/completions/vertolan usr/share/zsh/vendor-completions/_vertolan; do
  [ -f "$root/$file" ] || fail "no /$file in the package"
done

# One version, one date: the program, CHANGELOG.md, debian/changelog and the
# metainfo's newest release.
upstream=${version%-*}
[ "$("$program" --version | head -1)" = "vertolan $upstream" ] || fail "--version: $("$program" --version | head -1)"
news=$(grep -m1 '^## ' "$sources/CHANGELOG.md")
[[ "$news" =~ ^'## '([^ ]+)' ('([0-9-]+)')'$ ]] || fail "CHANGELOG.md's newest heading: $news"
[ "${BASH_REMATCH[1]:-}" = "$upstream" ] || fail "CHANGELOG.md's newest version is ${BASH_REMATCH[1]:-none}, not $upstream"
news_date=${BASH_REMATCH[2]:-}
debian_date=$(date -u -d "$(sed -n 's/^ -- .*>  //p' "$sources/debian/changelog" | head -1)" +%F)
[ "$debian_date" = "$news_date" ] || fail "debian/changelog is of $debian_date, CHANGELOG.md of $news_date"
# ... the day of the commit that last wrote it (dch dates an entry with its
# moment of writing, the commit follows).
committed=$(TZ=UTC git -C "$sources" log -1 --date=format-local:%F --format=%ad -- debian/changelog 2>/dev/null)
[ "$debian_date" = "$committed" ] || fail "debian/changelog is of $debian_date, its last commit of ${committed:-none}"
grep -q "<release version=\"$upstream\" date=\"$news_date\">" "$metainfo" ||
  fail "the metainfo's release is not $upstream of $news_date"
[ "$(zcat "$root/usr/share/doc/vertolan/changelog.gz")" = "$(cat "$sources/CHANGELOG.md")" ] ||
  fail "the package's upstream changelog is not CHANGELOG.md"

# Build-Depends are the program's packages (scripts/packages/program.txt)
# less build-essential's g++ and make, and git, which only dates the builds.
listed=$(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$sources/scripts/packages/program.txt" | grep -v -x -e '' -e g++ -e make -e git | sort)
declared=$(sed -n '/^Build-Depends:/,/^[A-Z]/p' "$sources/debian/control" | sed -e 's/^Build-Depends://' -e '/^[A-Z]/d' |
           tr ',' '\n' | sed -e 's/(.*)//' -e 's/[[:space:]]//g' | grep -v -x -e '' -e debhelper-compat | sort)
[ "$listed" = "$declared" ] || fail "Build-Depends ($(echo $declared)) are not program.txt's ($(echo $listed))"

# The copyright file carries both licences word for word.
copyright=$root/usr/share/doc/vertolan/copyright
licence_text() {  # the stand-alone paragraph "License: NAME" of the copyright file, as plain text
  awk -v name="$1" 'previous == "" && $0 == "License: " name {inside = 1; next} inside && !/^ / {exit}
                    inside {sub(/^ /, ""); if ($0 == ".") $0 = ""; print} {previous = $0}' "$copyright"
}
source_text() { sed -n "/$2/,\$p" "$1" | sed 's/[[:space:]]*$//'; }
head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "copyright: no Format line"
[ "$(licence_text MIT)" = "$(source_text "$sources/LICENSE" '^Permission')" ] || fail "copyright's MIT text is not LICENSE's"
[ "$(licence_text OFL-1.1)" = "$(source_text "$sources/platform/font8x16-OFL.txt" '^SIL OPEN FONT LICENSE')" ] ||
  fail "copyright's OFL-1.1 text is not platform/font8x16-OFL.txt's"

# The manual page names the files where the package put them.
MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/vertolan.1.gz" >"$work/page.txt" 2>"$work/man.err" ||
  fail "man -l: exit $?"
[ -s "$work/man.err" ] && fail "man -l warns: $(cat "$work/man.err")"
files=$(sed -n '/^FILES$/,/^[A-Z]/p' "$work/page.txt" | grep -o '/[^ ]*')
[ -n "$files" ] || fail "the manual page names no FILES"
for file in $files; do
  [[ "$file" == /usr/* ]] || fail "the manual page names $file, outside /usr"
  [ -e "$root$file" ] || fail "the manual page names $file, which the package does not hold"
done

# The unpacked program, run as a user runs it.
mkdir "$work/run" && cd "$work/run" || exit 1
"$program" --scale 2 --keys '1sin(x)<Enter><snap main.txt>N<snap plot.png><Esc>P' >/dev/null 2>&1 ||
  fail "the unpacked program: exit $?"
grep -q ' 1) sin(x) ' main.txt 2>/dev/null || fail "main.txt lacks the formula"
[[ "$(file -b plot.png 2>&1)" == "PNG image data, 1280 x 960, 4-bit colormap"* ]] || fail "plot.png: $(file -b plot.png 2>&1)"

echo "$((failures == 0 ? 1 : 0)) passed, $failures failed"
[ "$failures" -eq 0 ]
