#!/usr/bin/env bash
# --lang as a user gives it: the three languages, a wrong one refused, the
# start-up refusals in each, and the same graph whatever the language.
set -u
vertolan=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for lang in fi en sv; do
  "$vertolan" --lang "$lang" --keys P >/dev/null 2>&1 || fail "--lang $lang: exit $?"
done
"$vertolan" --lang=sv --keys "<snap $work/sv.txt>P" >/dev/null 2>&1 || fail "--lang=sv: exit $?"
grep -q '^  Koordinater: X: -8.000 - 8.000  Y: -6.000 - 6.000 *$' "$work/sv.txt" || fail "--lang=sv: no Swedish coordinates line"

# A wrong language is a wrong option: its line, then the usage, exit 64.
for value in de EN '' 'fi,en' 'sv '; do
  err=$("$vertolan" --lang "$value" --keys P 2>&1 >/dev/null)
  rc=$?
  [ "$rc" = 64 ] || fail "--lang '$value': exit $rc"
  [ "$(printf '%s\n' "$err" | head -n 1)" = "vertolan: unknown language '$value' (fi, en or sv)" ] ||
    fail "--lang '$value': first line '$(printf '%s\n' "$err" | head -n 1)'"
  printf '%s\n' "$err" | sed -n 2p | grep -q '^Usage: vertolan' || fail "--lang '$value': no usage after the line"
done
err=$("$vertolan" --keys P --lang 2>&1 >/dev/null)
[ $? = 64 ] || fail "--lang without a value: not refused"
# --help's entry for --lang (its line and those under it) names each language.
entry=$("$vertolan" --help | sed -n '/^  --lang=/,/^  --/p' | sed '$d')
[ -n "$entry" ] || fail "--help does not name --lang"
for code in fi en sv; do
  grep -qw "$code" <<<"$entry" || fail "--help's --lang names no $code"
done

# The refusal of an adapter, in each language, on standard output.
while IFS='|' read -r lang line; do
  out=$("$vertolan" --lang "$lang" --adapter cga --keys P 2>/dev/null)
  rc=$?
  [ "$rc" = 1 ] || fail "--lang $lang --adapter cga: exit $rc"
  [ "$out" = "$line" ] || fail "--lang $lang --adapter cga: '$out'"
done <<'LINES'
fi|Tämä ohjelma toimii vain EGA:lla tai VGA:lla
en|This program runs only on an EGA or a VGA
sv|Det här programmet fungerar bara med EGA eller VGA
LINES

# The hosts' own lines: English in Finnish as in the original, Swedish in Swedish.
err=$("$vertolan" --lang sv --terminal </dev/null 2>&1 >/dev/null)
[ $? = 1 ] && [ "$err" = "vertolan: standard in är ingen terminal (kör med --keys utan terminal)" ] ||
  fail "--lang sv without a terminal: '$err'"
err=$("$vertolan" --terminal </dev/null 2>&1 >/dev/null)
[ "$err" = "vertolan: standard input is not a terminal (use --keys to run without one)" ] ||
  fail "without a terminal in Finnish: '$err'"
no_window="vertolan: den här versionen byggdes utan fönster (SDL2 saknades)"
# What SDL's libraries keep to the end under the sanitizers' leak check is
# theirs (the list names libraries, none of ours), as in the window's test.
export LSAN_OPTIONS="suppressions=$(dirname "$0")/../platform/window/lsan.supp:print_suppressions=0"
err=$(env -u DISPLAY -u WAYLAND_DISPLAY "$vertolan" --lang sv --window 2>&1 >/dev/null)
[ "$err" = "vertolan: kan inte öppna något fönster: ingen skärm (varken DISPLAY eller WAYLAND_DISPLAY är satt)" ] ||
  [ "$err" = "$no_window" ] || fail "--lang sv --window without a display: '$err'"
err=$(env -u WAYLAND_DISPLAY DISPLAY=:9999 "$vertolan" --lang sv --window 2>&1 >/dev/null)
[ "$err" = "vertolan: kan inte öppna något fönster på skärmen :9999: ingen X-server svarar där" ] ||
  [ "$err" = "$no_window" ] || fail "--lang sv --window on a display without a server: '$err'"

# The same keys give the same graph, byte for byte, and the same
# language-free text screen (the formulas); the menu differs.
keys='1sin(x)<Enter>2x^2/4<Enter>3tan(x)<Enter>k<Esc>-4<Enter><Esc>4<Enter><Enter><Enter>'
keys+='N<snap '"$work"'/LANG-graph.png><Esc><snap '"$work"'/LANG-main.png><snap '"$work"'/LANG-main.txt>P'
for lang in fi en sv; do
  "$vertolan" --lang "$lang" --keys "${keys//LANG/$lang}" >/dev/null 2>&1 || fail "graph in $lang: exit $?"
done
for lang in en sv; do
  cmp -s "$work/fi-graph.png" "$work/$lang-graph.png" || fail "the graph in $lang differs from the Finnish one"
  cmp -s "$work/fi-main.png" "$work/$lang-main.png" && fail "the main screen in $lang is the Finnish one"
  diff <(sed -n 6,12p "$work/fi-main.txt") <(sed -n 6,12p "$work/$lang-main.txt") >/dev/null ||
    fail "the slot rows in $lang differ from the Finnish ones"
done

[ "$failures" = 0 ] && echo "languages: all passed"
exit $((failures > 0))
