#!/usr/bin/env bash
# vertolan in xterm on a virtual X display of its own (Xvfb): an 80 x 24 xterm
# that lets programs resize it (its window operations allowed) grows by a row
# while the program runs and has its 24 rows back after it, by P and by
# SIGTERM; a default xterm, which does not, stays at 24 rows and the program
# runs in it to P; and the graph of --graphics auto shows as sixels in a
# 200 x 60 xterm -ti vt340 at its default settings, whose largest image is
# smaller than twice the screen. Skips (passes with a note) where the X tools
# or xterm are missing.
set -euo pipefail
binary=$(realpath "$1")

for tool in Xvfb xterm xdotool xwd convert; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is not installed: the xterm test is skipped"
    exit 0
  fi
done

work=$(mktemp -d)
xvfb_pid=""
xterm_pid=""
cleanup() {
  [ -n "$xterm_pid" ] && kill "$xterm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

source "$(dirname "$(realpath "$0")")/../support/xvfb.sh"
start_xvfb

# The shell in the xterm: notes its window, its own process, its terminal,
# the size in cells before the program, and the program's status; then it
# keeps the xterm open to be measured (xterm resizes a moment after it is asked).
cat > "$work/inner.sh" <<'EOF'
out=$1; shift
echo "$WINDOWID" > "$out.window"
echo "$$" > "$out.shell"
tty > "$out.tty"
stty size > "$out.before"
"$@"
echo "$?" > "$out.status"
exec sleep 60
EOF

# The processes whose parent is $1 (from /proc: no procps needed).
children_of() {
  local stat pid comm state ppid
  for stat in /proc/[0-9]*/stat; do
    read -r pid comm state ppid _ 2>/dev/null < "$stat" || continue
    if [[ "$ppid" == "$1" ]]; then echo "$pid"; fi
  done
}

# The waits below are long (tens of seconds) because a loaded machine can
# take that long to start an xterm; a healthy run ends each in a moment.
wait_for_file() {
  for _ in $(seq 300); do
    [ -s "$1" ] && return 0
    sleep 0.1
  done
  fail "$2"
}

# How many pixels of the screen's top-left width x height are lit.
lit_pixels() {
  xwd -root -silent | convert xwd:- -crop "$1x$2+0+0" +repage -colorspace Gray -threshold 20% \
    -format '%[fx:int(mean*w*h)]' info:
}

# Waits until at least $3 pixels of the top-left $1 x $2 are lit (the program
# has drawn); the count.
wait_for_picture() {
  local lit=0
  for _ in $(seq 300); do
    lit=$(lit_pixels "$1" "$2")
    (( lit >= $3 )) && break
    sleep 0.1
  done
  echo "$lit"
}

# The size in cells of the run's terminal now.
size_now() { stty -F "$(cat "$out.tty")" size; }

# run NAME XTERM_OPTION... -- PROGRAM_OPTION...: the program started in an
# xterm, with LANG=C.UTF-8; returns once it has drawn its first screen.
run() {
  local xterm_options=() program_options=()
  name=$1
  shift
  while [ "$1" != "--" ]; do xterm_options+=("$1"); shift; done
  shift
  program_options=("$@")
  out="$work/$name"
  LANG=C.UTF-8 xterm "${xterm_options[@]}" -e bash "$work/inner.sh" "$out" "$binary" "${program_options[@]}" \
    2>"$work/xterm.log" &
  xterm_pid=$!
  wait_for_file "$out.before" "$name: xterm did not start: $(cat "$work/xterm.log")"
  (( $(wait_for_picture 480 300 2000) >= 2000 )) || fail "$name: the program drew nothing"
}

# Waits until the run's terminal has the size $1 ("rows columns"); its size.
wait_for_size() {
  local size=""
  for _ in $(seq 200); do
    size=$(size_now)
    [ "$size" = "$1" ] && break
    sleep 0.1
  done
  echo "$size"
}

# Ends the run by keys typed at the xterm (xdotool's names), or by a
# signal to the program (TERM).
finish() {
  if [ "$1" = TERM ]; then
    kill -TERM "$(children_of "$(cat "$out.shell")" | head -1)"
  else
    xdotool windowfocus --sync "$(cat "$out.window")"
    xdotool key --delay 200 "$@"
  fi
  wait_for_file "$out.status" "$name: the program did not end"
}

# The size once it is $1 (or after a while), then the xterm closed.
close_at_size() {
  after=$(wait_for_size "$1")
  kill "$xterm_pid" 2>/dev/null || true
  wait "$xterm_pid" 2>/dev/null || true
  xterm_pid=""
}

# before, while and after the program, and its exit status
expect_sizes() {
  local got
  got="$(cat "$out.before") / $during / $after / $(cat "$out.status")"
  [ "$got" = "$1" ] || fail "$name: sizes and status \"$got\", not \"$1\""
}

# An xterm that takes resizes: 25 rows while the program runs, 24 after.
run grows_then_p -xrm 'XTerm*allowWindowOps: true' -geometry 80x24 --
during=$(wait_for_size "25 80")
finish p
close_at_size "24 80"
expect_sizes "24 80 / 25 80 / 24 80 / 0"

run grows_then_term -xrm 'XTerm*allowWindowOps: true' -geometry 100x24 --
during=$(wait_for_size "25 100")
finish TERM
close_at_size "24 100"
expect_sizes "24 100 / 25 100 / 24 100 / 143"

# xterm's default: no resizing by programs. The program runs at 24 rows.
run stays -geometry 80x24 --
sleep 0.5  # time enough for a resize that should not come
during=$(size_now)
finish p
close_at_size "24 80"
expect_sizes "24 80 / 24 80 / 24 80 / 0"

# The sixel graph in a large xterm -ti vt340: the picture is there, not a
# black screen (xterm draws nothing of an image beyond its limit).
run sixel -ti vt340 -geometry 200x60 -- --type '1sin(x)<Enter>2x*x/4-3<Enter>N'
lit=$(wait_for_picture 640 480 3000)
(( lit >= 3000 )) || fail "sixel: $lit lit pixels where the graph should be"
finish Escape p
close_at_size "60 200"
[ "$(cat "$out.status")" = 0 ] || fail "sixel: exit status $(cat "$out.status")"

echo "xterm test passed"
