#!/usr/bin/env bash
# Times whole runs of the optimised program with hyperfine: start and quit
# (--keys P), a headless plot of seven curves, and the same plot with a PNG
# snapshot, written to a new file each run and over an existing one. Extra
# arguments go to hyperfine (for example --export-markdown FILE). Pin it to a
# quiet core for figures worth comparing: taskset -c N scripts/time-headless-plot.sh
set -euo pipefail
cd "$(dirname "$0")/.."
vertolan=$PWD/build/vertolan
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seven='1sin(x)<Enter>23*cos(x)<Enter>3x^2/4-3<Enter>4x/2<Enter>5e^(x/4)-2<Enter>62*sin(2*x)<Enter>74/x<Enter>'
printf '%s' "${seven}N<Esc>P" > "$work/plot.keys"
printf '%s' "${seven}N<snap $work/new.png><Esc>P" > "$work/new.keys"
printf '%s' "${seven}N<snap $work/over.png><Esc>P" > "$work/over.keys"
"$vertolan" --keys-file "$work/over.keys"  # the file to write over

hyperfine -N --warmup 50 --runs 1000 "$@" \
  -n 'start and quit (--keys P)' -n 'plot of seven curves' \
  -n 'plot and PNG snapshot, new file' -n 'plot and PNG snapshot over the last one' \
  --prepare true --prepare true --prepare "rm -f $work/new.png" --prepare true \
  "$vertolan --keys P" "$vertolan --keys-file $work/plot.keys" \
  "$vertolan --keys-file $work/new.keys" "$vertolan --keys-file $work/over.keys"
