#!/usr/bin/env bash
# Runs every benchmark of the optimised build; extra arguments go to each.
set -euo pipefail
cd "$(dirname "$0")/.."
for bench in build/bench/*_bench; do
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  "$bench" "$@"
done
