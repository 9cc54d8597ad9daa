#!/usr/bin/env bash
# The libraries a run loads: a headless run or a terminal's loads none that
# only another host uses. The program draws sixels itself and loads SDL2 only
# for a window, so neither may come back as a link-time dependency, nor be
# loaded by a headless plot with a snapshot.
set -u
vertolan=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
other_hosts='lib(sixel|SDL2|png)'

needed=$(readelf -d "$vertolan" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || fail "readelf found no NEEDED entries in $vertolan"
bad=$(grep -E "$other_hosts" <<<"$needed")
[ -z "$bad" ] || fail "linked against $bad"

# The dynamic loader names every object it initialises.
check_run() {
  LD_DEBUG=libs LD_DEBUG_OUTPUT="$work/libs" "$vertolan" "$@" >/dev/null 2>&1 || fail "$*: exit status"
  local loaded bad
  loaded=$(cat "$work"/libs.* 2>/dev/null | sed -n 's/.*calling init: //p')
  [ -n "$loaded" ] || fail "$*: LD_DEBUG named no library"
  bad=$(grep -E "$other_hosts" <<<"$loaded")
  [ -z "$bad" ] || fail "$* loaded $bad"
  rm -f "$work"/libs.*
}
check_run --version
check_run --keys P
check_run --keys "1sin(x)<Enter>2x^2/4<Enter>N<snap $work/plot.png><Esc>P"
[ -s "$work/plot.png" ] || fail "the headless plot wrote no snapshot"

[ "$failures" = 0 ] && echo "loaded libraries: all passed"
exit $((failures > 0))
