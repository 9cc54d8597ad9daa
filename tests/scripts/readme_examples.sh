#!/usr/bin/env bash
# Runs every example command of the README (the lines of its ```sh blocks) in
# a scratch folder, and checks that the pictures the README shows are the ones
# the program makes today.
set -u
vertolan_binary=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

vertolan() { "$vertolan_binary" "$@"; }

commands=$(awk '/^```sh$/ {inside = 1; next} /^```$/ {inside = 0} inside' "$root/README.md")
[ -n "$commands" ] || fail "no examples found in README.md"
cd "$work" || exit 1
while IFS= read -r command; do
  eval "$command" >/dev/null 2>"$work/stderr" || fail "exit $? from: $command ($(cat "$work/stderr"))"
done <<< "$commands"

for picture in main-screen.png plot.png; do
  cmp -s "$picture" "$root/docs/$picture" || fail "docs/$picture differs from what the example makes"
done
grep -qx '  f(3) = 9 *' values.txt || fail "values.txt lacks f(3) = 9"
grep -qx '  f(0.5) = 0.25 *' values.txt || fail "values.txt lacks f(0.5) = 0.25"
[ -s sinc.png ] || fail "the batch example made no sinc.png"
grep -q '<polyline' graph.svg || fail "the SVG example made no graph.svg with curves"

echo "$((failures == 0 ? 1 : 0)) passed, $failures failed"
[ "$failures" -eq 0 ]
