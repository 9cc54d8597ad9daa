#!/bin/bash
# Formula entry as a user drives the program: a typed formula, a refused one
# and an emptied slot, read back from .cells snapshots.
set -u
vertolan=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Characters (as text) and attributes (as numbers) of row, columns first..last.
row_chars() {
  local file=$1 row=$2 first=$3 last=$4 col out=""
  for ((col = first; col <= last; col++)); do
    out+=$(dd if="$file" bs=1 skip=$(( ((row - 1) * 80 + col - 1) * 2 )) count=1 2>/dev/null)
  done
  printf '%s' "$out"
}
attribute() {
  od -An -tu1 -j $(( (($3 - 1) * 80 + $2 - 1) * 2 + 1 )) -N 1 "$1" | tr -d ' '
}
expect_row() {  # file row first last expected what
  local got
  got=$(row_chars "$1" "$2" "$3" "$4" | tr '\0' ' ')
  [[ "$got" == "$5" ]] || fail "$6: row $2 is '$got', expected '$5'"
}

# A typed formula, normalised, white on black on row 6 from column 12.
"$vertolan" --keys "1SIN(X) + 2*X<Enter><snap $dir/s.cells>P" || fail "run 1 exit $?"
expect_row "$dir/s.cells" 6 12 23 "sin(x)+2*x  " "typed formula"
for col in 12 21 71; do
  [[ $(attribute "$dir/s.cells" $col 6) == 15 ]] || fail "typed formula: attribute at column $col"
done

# A formula that does not build: the message on row 21, then the field again.
"$vertolan" --keys "2x+*2<Enter><snap $dir/m.cells> <snap $dir/e.cells><Esc><Enter><snap $dir/z.cells>P" ||
  fail "run 2 exit $?"
expect_row "$dir/m.cells" 21 18 38 "Virheellinen funktio." "message"
[[ $(attribute "$dir/m.cells" 18 21) == 14 ]] || fail "message: not yellow"
expect_row "$dir/m.cells" 7 12 16 "x+*2 " "text in the slot colour"
[[ $(attribute "$dir/m.cells" 12 7) == 9 ]] || fail "text during the message: not light blue"
expect_row "$dir/e.cells" 21 1 80 "$(printf '%80s' '')" "message row after the key"
[[ $(attribute "$dir/e.cells" 12 7) == 31 ]] || fail "field again: not white on blue"
expect_row "$dir/z.cells" 7 12 71 "$(printf '%60s' '')" "emptied slot"

# A bracket group completed after its ')' plots as the formula it completes.
"$vertolan" --keys "1(2*)x<Enter>N<snap $dir/group.png><Esc>P" || fail "run 3 exit $?"
"$vertolan" --keys "12*x<Enter>N<snap $dir/product.png><Esc>P" || fail "run 4 exit $?"
cmp -s "$dir/group.png" "$dir/product.png" || fail "(2*)x does not plot as 2*x"

exit $((failures > 0))
