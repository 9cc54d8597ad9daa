#!/bin/bash
# The coordinate window and value calculation dialogues as a user runs them:
# headless key scripts, with the text screen snapshot checked row by row.
set -u
program="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0

# row FILE N: row N of a .txt snapshot, trailing spaces removed.
row() { sed -n "$2p" "$1" | sed 's/ *$//'; }

expect_row() {
  local file="$1" number="$2" expected="$3" got
  got=$(row "$file" "$number")
  if [ "$got" != "$expected" ]; then
    echo "FAIL: $file row $number: got '$got', expected '$expected'"
    failures=$((failures + 1))
  fi
}

run() {
  "$program" --keys "$1"
  local code=$?
  if [ "$code" -ne 0 ]; then
    echo "FAIL: exit code $code for $1"
    failures=$((failures + 1))
  fi
}

run "1x^2<Enter>L13<Enter><snap $dir/v.txt><Enter>P"
expect_row "$dir/v.txt" 17 "  Anna x:n arvoksi tyhjä, kun haluat lopettaa"
expect_row "$dir/v.txt" 18 "  Funktio: x^2"
expect_row "$dir/v.txt" 19 "  f(3) = 9"
expect_row "$dir/v.txt" 20 "  Anna x:n arvo:"

run "K<Enter><Enter><snap $dir/k.txt><Esc>-4.5<Enter><Esc>4.5<Enter><snap $dir/main.txt>P"
expect_row "$dir/k.txt" 21 "  Koordinaatisto: X: -8.000 - 8.000  Y: ? - ?"
expect_row "$dir/k.txt" 22 "  Suositeltava Y-akselin korkeus 12."
expect_row "$dir/k.txt" 23 "  Anna uusi Y-minimi: -6"
expect_row "$dir/main.txt" 14 "  Koordinaatisto: X: -8.000 - 8.000  Y: -4.500 - 4.500"
for n in 21 22 23; do expect_row "$dir/main.txt" "$n" ""; done

[ "$failures" -eq 0 ] && echo "dialogs: all checks passed"
exit $((failures > 0))
