#!/usr/bin/env bash
# The desktop window on a virtual X display of its own (Xvfb): keys typed with
# xdotool, screenshots of the window compared pixel for pixel, at the window's
# scale and centred on black, with the headless snapshots of the same keys; the
# cursor blinking in its shape; a resize re-scaling; P and the close button
# ending the run with exit 0; the EGA screens; no CPU used while waiting; the choice of host
# without --window; no display ending in one line and exit 1.
# Usage: window_xvfb.sh VERTOLAN X_HELPER. Skips (passes with a note)
# only where the X tools are not installed.
set -euo pipefail
binary=$(realpath "$1")
x_helper=$(realpath "$2")
here=$(dirname "$(realpath "$0")")

for tool in Xvfb xdotool xwd xwininfo xprop convert compare identify; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is not installed: the window test is skipped"
    exit 0
  fi
done

# SDL and the X libraries keep some allocations to the end of the process; only
# theirs are suppressed (tests/platform/window/lsan.supp names libraries, none of ours).
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
export SDL_VIDEODRIVER=x11
unset WAYLAND_DISPLAY

work=$(mktemp -d)
failures=${TMPDIR:-/tmp}/vertolan-window-failures
xvfb_pid=""
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

# ---------------------------------------------------------------- The display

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
# The Finnish letters on keys of their own, as a Finnish keyboard has them.
"$x_helper" bind adiaeresis odiaeresis || fail "cannot put ä and ö on keys"

# ---------------------------------------------------------------- The program

# Starts the program with the arguments; window_id is its window.
start_window() {
  "$binary" "$@" >"$work/stdout" 2>"$work/stderr" &
  program_pid=$!
  window_id=""
  for _ in $(seq 200); do
    window_id=$(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | head -1 || true)
    [ -n "$window_id" ] && break
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended before its window showed: $(cat "$work/stderr")"
    sleep 0.05
  done
  [ -n "$window_id" ] || fail "no window appeared"
  xdotool mousemove --window "$window_id" 5 5
  xdotool windowfocus "$window_id"
}

# Waits for the program to end and checks its exit code.
expect_exit() {
  local code=0
  for _ in $(seq 100); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.05
  done
  wait "$program_pid" || code=$?
  program_pid=""
  [ "$code" -eq "$1" ] || fail "exit code $code, expected $1 ($2); stderr: $(cat "$work/stderr")"
}

keys() { xdotool key --delay 15 "$@"; }
# xdotool reads the text in the locale's encoding; this script's is UTF-8,
# whatever locale (or none) the suite runs in.
type_() { LC_ALL=C.UTF-8 xdotool type --delay 15 -- "$1"; }

# ---------------------------------------------------------------- Pictures

window_size() { xwininfo -id "$window_id" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}'; }

# The snapshot as the window must show it: scaled by the largest whole factor
# that fits, centred on black. Sets scale, left and top.
expected_picture() {
  local snap=$1 width height picture_width picture_height
  read -r width height < <(window_size)
  read -r picture_width picture_height <<<"$(identify -format '%w %h' "$snap")"
  scale=$((width / picture_width < height / picture_height ? width / picture_width : height / picture_height))
  [ "$scale" -ge 1 ] || scale=1
  left=$(((width - picture_width * scale) / 2))
  top=$(((height - picture_height * scale) / 2))
  convert -size "${width}x${height}" xc:black \
    \( "$snap" -sample "$((picture_width * scale))x$((picture_height * scale))!" \) \
    -geometry "+$left+$top" -composite -depth 8 "$work/expected.png"
}

screenshot() { xwd -id "$window_id" -silent | convert xwd:- -alpha off -depth 8 "$work/shot.png"; }

differing_pixels() { compare -metric AE "$work/expected.png" "$work/shot.png" null: 2>&1 || true; }

# The box holding every differing pixel, as WxH+X+Y.
difference_box() {
  convert "$work/expected.png" "$work/shot.png" -compose difference -composite -format '%@' info:
}

# Whether the differences are exactly the cursor of shape (first and last
# scan line of the 16-line cell) over one whole cell.
is_cursor() {
  local first=$1 last=$2 box
  box=$(difference_box)
  [[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
  local w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
  [ "$w" -eq $((8 * scale)) ] && [ "$h" -eq $(((last - first + 1) * scale)) ] &&
    [ $(((x - left) % (8 * scale))) -eq 0 ] && [ $(((y - top) % (16 * scale))) -eq $((first * scale)) ]
}

keep_failure() {
  mkdir -p "$failures"
  cp "$work/expected.png" "$failures/$1-expected.png"
  cp "$work/shot.png" "$failures/$1-window.png"
  echo "the pictures are in $failures/$1-expected.png and $1-window.png"
}

# Waits until the window shows the snapshot: exactly, in the dark phase of the
# blink, and (for a cursor of shape none, underline or block) with just that
# cursor in the lit phase. Without a cursor, every picture over more than a
# whole blink must be exact.
expect_screen() {
  local name=$1 cursor=$2 first=0 last=0 dark=0 lit=0 exact_in_row=0 differing
  case "$cursor" in
    underline) first=12 last=15 ;;
    block) first=8 last=15 ;;
  esac
  expected_picture "$work/$name.png"
  for _ in $(seq 150); do
    screenshot
    differing=$(differing_pixels)
    if [ "$differing" = "0" ]; then
      dark=1
      exact_in_row=$((exact_in_row + 1))
    else
      exact_in_row=0
      [ "$cursor" != none ] && is_cursor "$first" "$last" && lit=1
    fi
    if [ "$cursor" = none ]; then
      [ "$exact_in_row" -ge 6 ] && return 0
    elif [ "$dark" = 1 ] && [ "$lit" = 1 ]; then
      return 0
    fi
  done
  keep_failure "$name"
  fail "screen $name (cursor $cursor, scale $scale): $differing pixels differ, box $(difference_box), dark $dark lit $lit"
}

# ---------------------------------------------------------------- The keys

# The same keys headless, with the snapshots the window must match.
"$binary" --keys "<snap $work/main.png>1sin(x)+2<C-Left><Ins>3*<Home><Right><Right><Right>h<End>ä<snap $work/editing.png><BS><Enter><snap $work/entered.png>2x^2/4<Enter>N<snap $work/graph.png><Esc>K<snap $work/window_dialog.png><Esc>-4<Enter><Esc>4<Enter><Esc>-3<Enter><Esc>3<Enter><snap $work/new_window.png>N<snap $work/new_graph.png><Esc>L12<Enter>0.5<Enter><snap $work/values.png><Enter><snap $work/back.png>P" \
  || fail "the headless run failed"

start_window --window
read -r width height < <(window_size)
[ "$width" = 1280 ] && [ "$height" = 960 ] || fail "the window opened at ${width}x$height, not at twice 640 x 480"
expect_screen main none
xprop -id "$window_id" _NET_WM_ICON | grep -q "Icon (64 x 64)" || fail "the window has no 64 x 64 icon"
type_ '1sin(x)+2'; keys ctrl+Left Insert; type_ '3*'; keys Home Right Right Right; type_ h; keys End; type_ ä
expect_screen editing block
keys BackSpace Return
expect_screen entered none
type_ '2x^2/4'; keys Return; type_ N
expect_screen graph none
keys Escape; type_ K
expect_screen window_dialog underline
keys Escape; type_ -4; keys Return Escape; type_ 4; keys Return Escape; type_ -3; keys Return Escape; type_ 3; keys Return
expect_screen new_window none
type_ N
expect_screen new_graph none
# A resize re-scales: three times in a larger window, once in a smaller one.
xdotool windowmove "$window_id" 0 0
xdotool windowsize "$window_id" 2000 1500
expect_screen new_graph none
[ "$scale" = 3 ] || fail "a 2000 x 1500 window shows the graph at scale $scale"
xdotool windowsize "$window_id" 1000 700
expect_screen new_graph none
[ "$scale" = 1 ] || fail "a 1000 x 700 window shows the graph at scale $scale"
xdotool windowsize "$window_id" 1280 960
keys Escape; type_ L12; keys Return; type_ 0.5; keys Return
expect_screen values underline
keys Return
expect_screen back none
type_ P
expect_exit 0 "after P"

# EGA: the graphics screen is 640 x 350, the window opens for the text screen.
"$binary" --adapter ega --keys "1x<Enter><snap $work/ega_main.png>N<snap $work/ega_graph.png><Esc>P" \
  || fail "the headless EGA run failed"
start_window --window --adapter ega
read -r width height < <(window_size)
[ "$width" = 1280 ] && [ "$height" = 800 ] || fail "the EGA window opened at ${width}x$height, not at twice 640 x 400"
type_ 1x; keys Return
expect_screen ega_main none
type_ N
expect_screen ega_graph none
[ "$scale" = 2 ] && [ "$top" = 50 ] || fail "the EGA graph at scale $scale, top $top"
keys Escape; type_ P
expect_exit 0 "after P, EGA"

# ---------------------------------------------------------------- Idle, close

# Without a terminal but with a display, the window is the host. While it
# waits in a field (the cursor blinking), it sleeps.
start_window </dev/null
"$binary" --keys "1<snap $work/field.png><Enter>P" || fail "the headless run failed"
type_ 1
expect_screen field underline
read -r -a before < <(cut -d ' ' -f 14,15 "/proc/$program_pid/stat")
sleep 10
read -r -a after < <(cut -d ' ' -f 14,15 "/proc/$program_pid/stat")
ticks=$((after[0] + after[1] - before[0] - before[1]))
echo "CPU while waiting for a key: $ticks ticks of $(getconf CLK_TCK) a second over 10 s"
[ "$ticks" -le 30 ] || fail "the waiting window used $ticks ticks of CPU in 10 s"
"$x_helper" close "$window_id"
expect_exit 0 "after the close button"

# ---------------------------------------------------------------- No display

# Refused by the program (no display named), and by SDL (its X11 driver asked for).
for driver in "" x11; do
  code=0
  env -u DISPLAY SDL_VIDEODRIVER="$driver" timeout 20 "$binary" --window >"$work/stdout" 2>"$work/stderr" || code=$?
  [ "$code" = 1 ] || fail "--window without a display (SDL_VIDEODRIVER=$driver): exit $code"
  [ "$(wc -l <"$work/stderr")" = 1 ] && grep -q '^vertolan: cannot open a window' "$work/stderr" \
    || fail "--window without a display (SDL_VIDEODRIVER=$driver) said: $(cat "$work/stderr")"
done
code=0
"$binary" --terminal </dev/null >"$work/stdout" 2>"$work/stderr" || code=$?
[ "$code" = 1 ] && grep -q 'standard input is not a terminal' "$work/stderr" \
  || fail "--terminal without a terminal: exit $code, $(cat "$work/stderr")"
code=0
"$binary" --window --terminal >"$work/stdout" 2>"$work/stderr" || code=$?
[ "$code" = 64 ] || fail "--window with --terminal: exit $code, expected 64"
echo "window test passed"
