#!/usr/bin/env bash
# The program as a user starts it: options, key scripts, snapshots, exit codes.
set -u
vertolan=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

check() {  # description, expected exit code, actual exit code
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1: exit $3, expected $2"
    failures=$((failures + 1))
  fi
}

"$vertolan" --keys '<snap '"$work"'/main.cells><snap '"$work"'/main.txt><snap '"$work"'/main.png>P' >/dev/null
check "snapshots then P" 0 $?
[ "$(stat -c %s "$work/main.cells")" = 4000 ] || { echo "FAIL: .cells is not 4000 bytes"; failures=$((failures + 1)); }
[ "$(wc -l < "$work/main.txt")" = 25 ] || { echo "FAIL: .txt is not 25 lines"; failures=$((failures + 1)); }
grep -q "Koordinaatisto: X: -8.000 - 8.000  Y: -6.000 - 6.000" "$work/main.txt" ||
  { echo "FAIL: coordinates line missing from .txt"; failures=$((failures + 1)); }
[ "$(head -c 8 "$work/main.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] ||
  { echo "FAIL: .png is not a PNG"; failures=$((failures + 1)); }

out=$("$vertolan" --adapter cga --keys P 2>/dev/null)
check "cga refused" 1 $?
[ "$out" = "Tämä ohjelma toimii vain EGA:lla tai VGA:lla" ] ||
  { echo "FAIL: cga message: '$out'"; failures=$((failures + 1)); }
for adapter in mcga hercules; do
  "$vertolan" --adapter "$adapter" --keys P >/dev/null 2>&1
  check "$adapter refused" 1 $?
done
"$vertolan" --adapter ega --keys P >/dev/null 2>&1
check "ega accepted" 0 $?

err=$("$vertolan" --keys 'x' 2>&1 >/dev/null)
check "script used up" 3 $?
[ "$err" = "vertolan: key script ended" ] || { echo "FAIL: used-up message: '$err'"; failures=$((failures + 1)); }

"$vertolan" --keys '<snap /nonexistent/dir/s.txt>P' >/dev/null 2>&1
check "unwritable snapshot" 4 $?

for bad in "--bogus" "--adapter" "--adapter vesa" "--graphics svga" "--keys <Nope>" "--keys €" "extra"; do
  # shellcheck disable=SC2086
  "$vertolan" $bad </dev/null >/dev/null 2>"$work/err"
  check "refused: $bad" 64 $?
  [ "$(head -c 9 "$work/err")" = "vertolan:" ] || { echo "FAIL: no message for $bad"; failures=$((failures + 1)); }
done

printf '<snap %s/f.txt>\np\n' "$work" > "$work/keys"
"$vertolan" --keys-file "$work/keys" >/dev/null 2>&1
check "key file, line breaks ignored" 0 $?

"$vertolan" --keys-file "$work" >/dev/null 2>&1
check "a folder as key file" 64 $?

"$vertolan" --adapter=ega --keys='1ä<Enter><snap '"$work"'/ega.png><snap '"$work"'/ae.txt>' >/dev/null 2>&1
check "--option=value forms; the last snapshot written before the script ends" 3 $?
[ "$(file -b "$work/ega.png" | cut -d, -f2)" = " 640 x 400" ] || { echo "FAIL: text .png size"; failures=$((failures + 1)); }
grep -q "Virheellinen funktio" "$work/ae.txt" || { echo "FAIL: no message in ae.txt"; failures=$((failures + 1)); }
grep -q "1) ä" "$work/ae.txt" || { echo "FAIL: ä not shown as UTF-8 in .txt"; failures=$((failures + 1)); }

"$vertolan" --adapter ega --keys 'N<snap '"$work"'/ega-graph.png><Esc>P' >/dev/null 2>&1
check "graph on EGA" 0 $?
[ "$(file -b "$work/ega-graph.png" | cut -d, -f2)" = " 640 x 350" ] || { echo "FAIL: EGA graph .png size"; failures=$((failures + 1)); }

"$vertolan" --help >"$work/help"; check "--help" 0 $?
"$vertolan" --version >"$work/version"; check "--version" 0 $?
# --help in GNU's form: lines of at most 79 columns, an entry for each option
# the program takes (its own wrong-option message names the unknown ones),
# every exit code of the README, and where bugs go.
long=$(awk 'length > 79' "$work/help")
[ -z "$long" ] || { echo "FAIL: --help lines over 79 columns: $long"; failures=$((failures + 1)); }
for option in $(grep -o -- '^  --[a-z-]*' "$work/help"); do
  "$vertolan" "$option" </dev/null >/dev/null 2>"$work/err"
  grep -q "unknown option" "$work/err" && { echo "FAIL: --help offers $option, which is unknown"; failures=$((failures + 1)); }
done
codes=$(awk -F'|' '/^\| exit code/ {t = 1; next} t && /^\|/ {print $2} t && !/^\|/ {t = 0}' "$(dirname "$0")/../../README.md" | tr -d ' -')
for code in $codes; do
  sed -n '/^Exit status:$/,/^$/p' "$work/help" | grep -Eq "^ *$code  " ||
    { echo "FAIL: --help has no exit status $code"; failures=$((failures + 1)); }
done
[ -n "$codes" ] || { echo "FAIL: no exit codes found in the README"; failures=$((failures + 1)); }
grep -Eq '^Report bugs to: <https://[^>]+>$' "$work/help" || { echo "FAIL: --help says not where to report bugs"; failures=$((failures + 1)); }
head -1 "$work/help" | grep -q '^Usage: vertolan ' || { echo "FAIL: --help starts with $(head -1 "$work/help")"; failures=$((failures + 1)); }
# --version: name and version, then copyright and licence lines.
grep -Eq '^vertolan [0-9]+\.[0-9]+$' <(head -1 "$work/version") &&
  grep -q '^Copyright (C) [0-9]' "$work/version" && grep -q '^License MIT' "$work/version" ||
  { echo "FAIL: --version: $(cat "$work/version")"; failures=$((failures + 1)); }
for option in --help --version; do
  "$vertolan" $option >/dev/full 2>"$work/err"
  check "$option into a full device" 1 $?
  grep -q "^vertolan: cannot write to standard output: No space left on device$" "$work/err" ||
    { echo "FAIL: $option message: '$(cat "$work/err")'"; failures=$((failures + 1)); }
done

# --scale enlarges .png snapshots only; anything but a whole 1 to 8 is a wrong option.
"$vertolan" --scale 8 --keys '<snap '"$work"'/s8.txt><snap '"$work"'/s8.cells>P' >/dev/null
check "--scale 8 with text snapshots" 0 $?
cmp -s "$work/s8.txt" "$work/main.txt" && cmp -s "$work/s8.cells" "$work/main.cells" ||
  { echo "FAIL: --scale changed a .txt or .cells snapshot"; failures=$((failures + 1)); }
# Without a key script there is no .png snapshot to enlarge: a wrong option.
for display in --window --terminal --type=1x; do
  "$vertolan" --scale 2 "$display" </dev/null >/dev/null 2>"$work/err"
  check "--scale with $display" 64 $?
  grep -q -- "--scale" "$work/err" || { echo "FAIL: --scale with $display: $(head -1 "$work/err")"; failures=$((failures + 1)); }
done
for scale in 0 9 -1 2x 1.5 '' ' 2' 10; do
  "$vertolan" --scale "$scale" --keys P >/dev/null 2>"$work/err"
  check "--scale '$scale'" 64 $?
  grep -q "^Usage: vertolan " "$work/err" || { echo "FAIL: no usage after --scale '$scale'"; failures=$((failures + 1)); }
done

printf 'P' > "$work/p.keys"
for both in "--keys P --keys-file $work/p.keys" "--keys-file $work/p.keys --keys P" "--keys= --keys-file $work/p.keys"; do
  # shellcheck disable=SC2086
  "$vertolan" $both >/dev/null 2>"$work/err"
  check "refused: $both" 64 $?
  grep -q "^vertolan: --keys and --keys-file exclude each other$" "$work/err" ||
    { echo "FAIL: message for $both: '$(head -1 "$work/err")'"; failures=$((failures + 1)); }
done

# --type is for the terminal and the window; a headless run shows nothing.
while IFS='|' read -r arguments message; do
  eval "words=($arguments)"
  "$vertolan" "${words[@]}" </dev/null >/dev/null 2>"$work/err"
  check "refused: $arguments" 64 $?
  [ "$(head -1 "$work/err")" = "vertolan: $message" ] ||
    { echo "FAIL: message for $arguments: '$(head -1 "$work/err")'"; failures=$((failures + 1)); }
done <<EOF
--type 1x --keys P|--keys and --type exclude each other
--keys-file $work/p.keys --type-file $work/p.keys|--keys and --type exclude each other
--type 1x --type-file $work/p.keys|--type and --type-file exclude each other
--window --keys P|--keys runs without a display: it excludes --window
--keys-file $work/p.keys --terminal|--keys runs without a display: it excludes --terminal
--sound --keys P|--keys runs without a display: it excludes --sound
--terminal --sound|--sound plays in the window: it excludes --terminal
--type '<snap $work/t.png>'|bad key script: snapshots are for --keys, not --type
--type '<Nope>'|bad key script: unknown key name <Nope> at character 1
--type-file $work/missing.keys|cannot read key file $work/missing.keys: No such file or directory
EOF

mkdir "$work/locked"
printf 'P' > "$work/locked/k.keys"
chmod 000 "$work/locked/k.keys"
unreadable=("$work/missing.keys:No such file or directory" "$work:Is a directory")
# root reads any file, so permissions can only be tested as another user
[ "$(id -u)" != 0 ] && unreadable+=("$work/locked/k.keys:Permission denied")
for entry in "${unreadable[@]}"; do
  path=${entry%%:*}
  "$vertolan" --keys-file "$path" >/dev/null 2>"$work/err"
  check "unreadable key file $path" 64 $?
  [ "$(head -1 "$work/err")" = "vertolan: cannot read key file $path: ${entry#*:}" ] ||
    { echo "FAIL: key file message: '$(head -1 "$work/err")'"; failures=$((failures + 1)); }
done

echo "$((failures == 0 ? 1 : 0)) passed, $failures failed"
[ "$failures" -eq 0 ]
