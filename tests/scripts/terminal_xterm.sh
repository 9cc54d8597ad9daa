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

# Xvfb picks a free display number itself and writes it to the descriptor.
Xvfb -displayfd 3 -screen 0 2400x1600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb gave no display number"
export DISPLAY=":$(head -1 "$work/display")"

# The shell in the xterm: notes its window, its own process, the size in
# cells before, while (a second in) and after the program, and its status.
cat > "$work/inner.sh" <<'EOF'
out=$1; shift
echo "$WINDOWID" > "$out.window"
echo "$$" > "$out.shell"
stty size > "$out.before"
( sleep 1; stty size < /dev/tty > "$out.during" ) &
"$@"
echo "$?" > "$out.status"
stty size > "$out.after"
EOF

# The processes whose parent is $1 (from /proc: no procps needed).
children_of() {
  local stat pid comm state ppid
  for stat in /proc/[0-9]*/stat; do
    read -r pid comm state ppid _ 2>/dev/null < "$stat" || continue
    if [[ "$ppid" == "$1" ]]; then echo "$pid"; fi
  done
}

wait_for_file() {
  for _ in $(seq 100); do
    [ -s "$1" ] && return 0
    sleep 0.1
  done
  fail "$2"
}

# run NAME XTERM_OPTION... -- PROGRAM_OPTION...: the program started in an
# xterm, with LANG=C.UTF-8; returns once a second of it has gone by.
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
  wait_for_file "$out.during" "$name: the program never ran in xterm: $(cat "$work/xterm.log")"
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
  wait_for_file "$out.after" "$name: the program did not end"
  wait "$xterm_pid" 2>/dev/null || true
  xterm_pid=""
}

expect_sizes() {  # before during after status
  local got
  got="$(cat "$out.before") / $(cat "$out.during") / $(cat "$out.after") / $(cat "$out.status")"
  [ "$got" = "$1" ] || fail "$name: sizes and status \"$got\", not \"$1\""
}

# An xterm that takes resizes: 25 rows while the program runs, 24 after.
run grows_then_p -xrm 'XTerm*allowWindowOps: true' -geometry 80x24 --
finish p
expect_sizes "24 80 / 25 80 / 24 80 / 0"

run grows_then_term -xrm 'XTerm*allowWindowOps: true' -geometry 100x24 --
finish TERM
expect_sizes "24 100 / 25 100 / 24 100 / 143"

# xterm's default: no resizing by programs. The program runs at 24 rows.
run stays -geometry 80x24 --
finish p
expect_sizes "24 80 / 24 80 / 24 80 / 0"

# The sixel graph in a large xterm -ti vt340: the picture is there, not a
# black screen (xterm draws nothing of an image beyond its limit).
run sixel -ti vt340 -geometry 200x60 -- --type '1sin(x)<Enter>2x*x/4-3<Enter>N'
sleep 1
xwd -root -silent | convert xwd:- -crop 640x480+0+0 +repage "$work/graph.png"
lit=$(convert "$work/graph.png" -colorspace Gray -threshold 20% -format '%[fx:int(mean*w*h)]' info:)
echo "sixel: $lit lit pixels"; (( lit > 3000 )) || fail "sixel: $lit lit pixels where the graph should be"
finish Escape p
[ "$(cat "$out.status")" = 0 ] || fail "sixel: exit status $(cat "$out.status")"

echo "xterm test passed"
