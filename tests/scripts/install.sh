#!/usr/bin/env bash
# `cmake --install` into a scratch prefix, and the installed program as a user
# finds it there: on PATH, with its manual page, README and desktop entry. The
# manual page must render without warnings, name every option of --help and
# every exit status of the README, and its examples must run as printed.
set -u
binary=$1
build=$(cd "$(dirname "$binary")" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

prefix=$work/p  # short: the manual page shows paths under it on lines of 80 columns
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install"; }
page=$prefix/share/man/man1/vertolan.1.gz
id=io.github.vertolan
entry=$prefix/share/applications/$id.desktop
[ -x "$prefix/bin/vertolan" ] || fail "no bin/vertolan"
[ -f "$page" ] || fail "no share/man/man1/vertolan.1.gz"
[ -f "$entry" ] || fail "no share/applications/$id.desktop"
[ -f "$prefix/share/metainfo/$id.metainfo.xml" ] || fail "no share/metainfo/$id.metainfo.xml"
[ -f "$prefix/share/bash-completion/completions/vertolan" ] || fail "no bash completion"
cmp -s "$prefix/share/doc/vertolan/README.md" "$root/README.md" || fail "share/doc/vertolan/README.md"
# The icon at each size in the icon theme, as the desktop entry names it.
grep -qx "Icon=$id" "$entry" 2>/dev/null || fail "the desktop entry names no Icon=$id"
for size in 16 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x$size/apps/$id.png
  [ "$(file -b "$icon" 2>/dev/null)" = "PNG image data, $size x $size, 4-bit colormap, non-interlaced" ] ||
    fail "$icon: $(file -b "$icon" 2>&1)"
done
for picture in main-screen.png plot.png; do  # the pictures the README shows
  [ -f "$prefix/share/doc/vertolan/docs/$picture" ] || fail "no share/doc/vertolan/docs/$picture"
done

# The test hooks are the tests' own: the program exports not one of them (a
# constant of its own that stands in for a hook may keep the hook's name).
symbols=$(nm -g -C "$prefix/bin/vertolan" 2>/dev/null) || fail "nm cannot read bin/vertolan"
grep -qw 'start_up()' <<< "$symbols" || fail "bin/vertolan shows none of its own symbols"
for hook in fail_node_allocation_after live_node_count fail_writes_after set_graphics_failures \
            fail_screen_save_allocation; do
  grep -qw "$hook" <<< "$symbols" && fail "bin/vertolan holds the test hook $hook"
done

# The installed program, called by name from a folder of its own.
export PATH="$prefix/bin:$PATH"
mkdir "$work/run" && cd "$work/run" || exit 1
[ "$(command -v vertolan)" = "$prefix/bin/vertolan" ] || fail "vertolan on PATH is $(command -v vertolan)"
vertolan --keys '1x^2<Enter>P' >/dev/null 2>&1 || fail "key script ending in P: exit $?"
vertolan --keys '1x^2<Enter><snap main.txt>N<snap plot.png><Esc>P' >/dev/null 2>&1 ||
  fail "key script with snapshots: exit $?"
grep -q ' 1) x^2 ' main.txt 2>/dev/null || fail "main.txt lacks the formula"
[ "$(head -c 8 plot.png 2>/dev/null | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || fail "plot.png is not a PNG"

# The manual page as man shows it.
section() { sed -n "/^$1\$/,/^[A-Z]/p" "$work/page.txt"; }
MANWIDTH=80 man --warnings -l "$page" >"$work/page.txt" 2>"$work/man.err" || fail "man -l: exit $?"
[ -s "$work/man.err" ] && fail "man -l warns: $(cat "$work/man.err")"
for heading in NAME SYNOPSIS DESCRIPTION OPTIONS EXIT\ STATUS EXAMPLES; do
  grep -qx "$heading" "$work/page.txt" || fail "no $heading section"
done
[[ "$(tail -n 1 "$work/page.txt")" == "$(vertolan --version | head -1) "* ]] ||
  fail "the manual page's footer is not of $(vertolan --version | head -1): $(tail -n 1 "$work/page.txt")"
# The files it names, where this install put them.
files=$(section FILES | grep -o '/[^ ]*')
[ -n "$files" ] || fail "the manual page names no FILES"
for file in $files; do
  [[ "$file" == "$prefix"/* ]] && [ -e "$file" ] || fail "the manual page names $file, not a file of $prefix"
done
section OPTIONS > "$work/options.txt"
for option in $(vertolan --help | grep -o -- '--[a-z-]*' | sort -u); do
  grep -Eq -- "^ +$option( |\$)" "$work/options.txt" || fail "the manual page does not describe $option"
done
section 'EXIT STATUS' > "$work/status.txt"
for code in $(awk -F'|' '/^\| exit code/ {t = 1; next} t && /^\|/ {print $2} t && !/^\|/ {t = 0}' "$root/README.md" | tr -d ' -'); do
  grep -Eq "^ +$code( |\$)" "$work/status.txt" || fail "the manual page has no exit status $code"
done

# The examples: the no-fill blocks of the EXAMPLES section, unescaped, run as
# one script; every snapshot they name must be made.
awk '/^\.SH/ {inside = ($2 == "EXAMPLES")} inside && /^\.nf/ {code = 1; next}
     /^\.fi/ {code = 0} inside && code' <(gzip -dc "$page") |
  sed -e 's/\\-/-/g' -e "s/\\\\(aq/'/g" -e 's/\\e/\\/g' > "$work/examples.sh"
[ -s "$work/examples.sh" ] || fail "no examples in the manual page"
while IFS= read -r line; do
  grep -qF -- "$line" "$work/page.txt" || fail "example line not shown as written: $line"
done < "$work/examples.sh"
mkdir "$work/examples" && cd "$work/examples" || exit 1
bash -e "$work/examples.sh" >/dev/null 2>"$work/examples.err" || fail "examples: exit $? ($(cat "$work/examples.err"))"
for snap in $(grep -o '<snap [^>]*>' "$work/examples.sh" | sed 's/<snap \(.*\)>/\1/'); do
  [ -s "$snap" ] || fail "the examples made no $snap"
done

# The desktop entry starts the installed program.
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "desktop-file-validate"
else
  fail "desktop-file-validate is not installed"
fi
# Its texts in the program's own Finnish, and in Swedish, beside English.
for key in Name GenericName Comment; do
  for language in fi sv; do
    grep -q "^$key\[$language\]=." "$entry" || fail "the desktop entry has no $key[$language]"
  done
done
exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
[ "$(command -v "$exec_program")" = "$prefix/bin/vertolan" ] || fail "Exec= runs '$exec_program'"

echo "$((failures == 0 ? 1 : 0)) passed, $failures failed"
[ "$failures" -eq 0 ]
