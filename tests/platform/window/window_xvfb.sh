#!/usr/bin/env bash
# The desktop window on a virtual X display of its own (Xvfb): keys typed with
# xdotool, screenshots of the window compared pixel for pixel, at the window's
# scale and centred on black, with the headless snapshots of the same keys; the
# cursor blinking in its shape; a resize re-scaling; P and the close button
# ending the run with exit 0; the EGA screens; no CPU used while waiting; the
# choice of host without --window; --type typed before the first picture; Alt
# with a letter ignored; Ctrl-V and the middle button pasting; the keypad's
# decimal key a point; F11 and Alt-Enter fullscreen and placement under a
# window manager (openbox); the window on Wayland (weston) and SDL's crash on
# weston's headless backend; a lost display and no display ending in one line
# and exit 1; --sound playing the samples of the .wav snapshot.
# Usage: window_xvfb.sh VERTOLAN X_HELPER. Skips (passes with a note)
# only where the X tools are not installed.
set -euo pipefail
binary=$(realpath "$1")
x_helper=$(realpath "$2")
here=$(dirname "$(realpath "$0")")

for tool in Xvfb xdotool xwd xwininfo xprop xclip openbox weston setxkbmap convert compare identify; do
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
clip_pid=""
wm_pid=""
weston_pid=""
lost_xvfb_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  for pid in $clip_pid $wm_pid $weston_pid $lost_xvfb_pid; do kill "$pid" 2>/dev/null || true; done
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  [ -n "$program_pid" ] && [ -s "$work/stderr" ] && echo "the program's stderr: $(cat "$work/stderr")"
  exit 1
}

# ---------------------------------------------------------------- Waiting

source "$here/../../support/waiting.sh"
waits_for_program "$binary"

# ---------------------------------------------------------------- The display

source "$here/../../support/xvfb.sh"
start_xvfb
# The Finnish letters on keys of their own, as a Finnish keyboard has them.
"$x_helper" bind adiaeresis odiaeresis || fail "cannot put ä and ö on keys"

# ---------------------------------------------------------------- The program

# Whether the program's window shows; window_id is its window.
window_showing() {
  window_id=$(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | head -1 || true)
  [ -n "$window_id" ] && return 0
  kill -0 "$program_pid" 2>/dev/null || fail "the program ended before its window showed: $(cat "$work/stderr")"
  return 1
}

# Starts the program with the arguments; window_id is its window.
start_window() {
  "$binary" "$@" >"$work/stdout" 2>"$work/stderr" &
  program_pid=$!
  wait_for 10 "window of the program ($*)" window_showing
  xdotool mousemove --window "$window_id" 5 5
  xdotool windowfocus "$window_id"
}

# Waits for the program to end and checks its exit code.
program_ended() { ! kill -0 "$program_pid" 2>/dev/null; }
expect_exit() {
  local code=0
  wait_for 5 "end of the program ($2)" program_ended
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
window_size_is() { [ "$(window_size)" = "$1" ]; }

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
  picture_area="$((picture_width * scale))x$((picture_height * scale))+$left+$top"
  convert -size "${width}x${height}" xc:black \
    \( "$snap" -sample "$((picture_width * scale))x$((picture_height * scale))!" \) \
    -geometry "+$left+$top" -composite -depth 8 "$work/expected.png"
}

screenshot() { xwd -id "$window_id" -silent | convert xwd:- -alpha off -depth 8 "$work/shot.png"; }

# With picture_only set, only the picture's own place is compared (where a
# compositor draws its pointer over the margin).
picture_only=""
differing_pixels() {
  local crop=()
  [ -n "$picture_only" ] && crop=(-crop "$picture_area")
  compare -metric AE \( "$work/expected.png" "${crop[@]}" \) \( "$work/shot.png" "${crop[@]}" \) null: 2>&1 || true
}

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
  for _ in $(seq $((150 * $(slowness)))); do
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

# The CPU ticks (user and system) the program uses over the next SECONDS.
cpu_ticks_over() {
  local before after
  read -r -a before < <(cut -d ' ' -f 14,15 "/proc/$program_pid/stat")
  sleep "$1"
  read -r -a after < <(cut -d ' ' -f 14,15 "/proc/$program_pid/stat")
  echo $((after[0] + after[1] - before[0] - before[1]))
}

# ---------------------------------------------------------------- The keys

# The same keys headless, with the snapshots the window must match.
"$binary" --keys "<snap $work/main.png>1sin(x)+2<C-Left><Ins>3*<Home><Right><Right><Right>h<End>ä<snap $work/editing.png><BS><Enter><snap $work/entered.png>2x^2/4<Enter>N<snap $work/graph.png><Esc>K<snap $work/window_dialog.png><Esc>-4<Enter><Esc>4<Enter><Esc>-3<Enter><Esc>3<Enter><snap $work/new_window.png>N<snap $work/new_graph.png><Esc>L12<Enter>0.5<Enter><snap $work/values.png><Enter><snap $work/back.png>P" \
  || fail "the headless run failed"

start_window --window
read -r width height < <(window_size)
[ "$width" = 1280 ] && [ "$height" = 960 ] || fail "the window opened at ${width}x$height, not at twice 640 x 480"
expect_screen main none
# Asked for a while, so that a slow start on a loaded machine is not taken
# for a missing icon.
has_icon() { xprop -id "$window_id" _NET_WM_ICON | grep -q "Icon (64 x 64)"; }
wait_for 2 "64 x 64 icon on the window" has_icon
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
ticks=$(cpu_ticks_over 10)
echo "CPU while waiting for a key: $ticks ticks of $(getconf CLK_TCK) a second over 10 s"
[ "$ticks" -le 30 ] || fail "the waiting window used $ticks ticks of CPU in 10 s"
"$x_helper" close "$window_id"
expect_exit 0 "after the close button"

# ---------------------------------------------------------------- Sound

# --sound through SDL's file-writing audio driver: the samples the window plays
# are those of the headless .wav snapshot; a key ends the graph at once and
# silences it; where no sound device opens, one line says why and the graph
# shows as usual.
"$binary" --keys "1x<Enter>2-x<Enter>N<snap $work/sound.wav><snap $work/sound_graph.png><Esc><snap $work/sound_main.png>P" \
  || fail "the headless sound run failed"
wav_bytes=$(($(stat -c %s "$work/sound.wav") - 44))
# The samples of the WAV (after its 44-byte header) and of the raw file, each
# from its first sound on: 0 when the raw file holds the WAV's whole sound
# and silence after it, else where they part.
same_sound() {
  perl -e 'sub sound { my ($file, $skip) = @_; open(my $f, "<:raw", $file) or die "$file: $!";
             local $/; my @s = unpack("s<*", substr(<$f>, $skip)); shift @s while @s && $s[0] == 0; return @s; }
           my @wav = sound($ARGV[0], 44); my @raw = sound($ARGV[1], 0);
           for my $i (0 .. $#raw) { my $want = $i <= $#wav ? $wav[$i] : 0; if ($raw[$i] != $want) { print "$i\n"; exit } }
           print @raw > @wav / 2 ? "0\n" : "short\n";' "$@"
}
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/played.raw"
start_window --window --sound
type_ 1x; keys Return; type_ 2-x; keys Return; type_ N
expect_screen sound_graph none
sound_played() { [ "$(stat -c %s "$work/played.raw" 2>/dev/null || echo 0)" -ge "$wav_bytes" ]; }
wait_for 20 "whole sound of the graph in the audio file" sound_played
sleep 0.5
keys Escape
expect_screen sound_main none
[ "$(same_sound "$work/sound.wav" "$work/played.raw")" = 0 ] \
  || fail "the window played other samples than the .wav snapshot's (they part at $(same_sound "$work/sound.wav" "$work/played.raw"))"
# Shown again, it plays again; a key a second in silences the rest.
played_before=$(stat -c %s "$work/played.raw")
typed_at=$(now_ms)
type_ N
sleep 1
keys Escape
escaped_after=$(($(now_ms) - typed_at))
expect_screen sound_main none
sleep 2
tail -c +$((played_before + 1)) "$work/played.raw" >"$work/again.raw"
# Within the first curve (3 s), or as long as a loaded machine took from N to
# the key and a second more.
parted=$(same_sound "$work/sound.wav" "$work/again.raw")
last_sample=$((22050 * (escaped_after + 1000) / 1000))
[ "$last_sample" -gt $((22050 * 3)) ] || last_sample=$((22050 * 3))
[[ "$parted" =~ ^[0-9]+$ ]] && [ "$parted" -gt $((22050 / 2)) ] && [ "$parted" -lt "$last_sample" ] \
  || fail "a key a second into the sound left it playing (the second play parts from the sound at $parted, the key came after $escaped_after ms)"
type_ P
expect_exit 0 "after P, with sound"
[ ! -s "$work/stderr" ] || [ "$(grep -vc '^CRITICAL' "$work/stderr")" = 0 ] || fail "the sound said: $(cat "$work/stderr")"
# No device: one line, and the graph as usual; a driver SDL does not have,
# and ALSA asked for a card that is not there (ALSA's own lines on standard
# error must not reach the user).
"$binary" --keys "1x<Enter>N<snap $work/one_graph.png><Esc>P" || fail "the headless run failed"
for driver_device in "none_such " "alsa hw:99"; do
  read -r driver device <<<"$driver_device"
  SDL_AUDIODRIVER=$driver AUDIODEV=$device start_window --window --sound
  type_ 1x; keys Return; type_ N
  expect_screen one_graph none
  keys Escape; type_ N
  expect_screen one_graph none
  keys Escape; type_ P
  expect_exit 0 "after P, without a sound device ($driver_device)"
  [ "$(wc -l <"$work/stderr")" = 1 ] && grep -q '^vertolan: no sound: ' "$work/stderr" \
    || fail "without a sound device ($driver_device) the window said: $(cat "$work/stderr")"
done
unset SDL_AUDIODRIVER SDL_DISKAUDIOFILE

# ---------------------------------------------------------------- Typed first, Alt, paste, keypad

"$binary" --keys "1sin(x)<Enter>2x^2/4<Enter><snap $work/typed.png>3x<Enter><snap $work/alt.png>4cos(x)<Enter>5x<Enter><snap $work/pasted.png>6x+1<Enter><snap $work/selection.png>K<Esc>0.5<Enter><snap $work/keypad.png><Esc>8<Enter><Esc>-6<Enter><Esc>6<Enter>P" \
  || fail "the headless run failed"
# --type: the formulas are in the first picture the window shows.
start_window --window --type '1sin(x)<Enter>2x^2/4<Enter>'
expected_picture "$work/main.png"
screenshot
[ "$(differing_pixels)" != 0 ] || fail "the window showed the main screen without the typed formulas"
expect_screen typed none
# Placed by the window manager (no place of its own), never smaller than the picture.
hints=$(xprop -id "$window_id" WM_NORMAL_HINTS)
[[ "$hints" != *"specified location"* && "$hints" == *"minimum size: 640 by 480"* ]] || fail "the window's hints: $hints"
# Alt with a letter or digit is the PC's Alt key, which the menu ignores.
keys alt+n alt+1
type_ 3x; keys Return
expect_screen alt none

# Waits until the X selection (clipboard or primary) holds text.
selection_held() { [ -n "$(xclip -o -selection "$1" 2>/dev/null)" ]; }
wait_for_selection() { wait_for 5 "text in the $1 selection from xclip" selection_held "$1"; }
# xclip -quiet serves the selection in the foreground: its own PID ends it.
printf '4cos(x)\r\n5x\n' | xclip -quiet -selection clipboard >/dev/null 2>&1 &
clip_pid=$!
wait_for_selection clipboard
keys ctrl+v
expect_screen pasted none
kill "$clip_pid" && wait "$clip_pid" 2>/dev/null || true
printf '6x+1\n' | xclip -quiet -selection primary >/dev/null 2>&1 &
clip_pid=$!
wait_for_selection primary
xdotool click 2
expect_screen selection none
kill "$clip_pid" && wait "$clip_pid" 2>/dev/null || true

# The keypad's decimal key types a point where the layout gives it a comma:
# "0,5" would be read as 0.
setxkbmap fi 2>/dev/null || true
"$x_helper" keypad-comma || fail "cannot give the keypad a comma"
keys Num_Lock
type_ K; keys Escape
xdotool key --delay 15 90 91 84 Return  # the keypad's 0, decimal key and 5, by their places
expect_screen keypad underline
keys Num_Lock
"$x_helper" close "$window_id"
expect_exit 0 "after the close button"

# ---------------------------------------------------------------- Fullscreen, placement

# A window manager of its own for this part: fullscreen is the window manager's.
HOME=$work openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
window_manager_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_for 5 "window manager (openbox)" window_manager_running
"$binary" --keys "1x<Enter>N<snap $work/x_graph.png><Esc>P" || fail "the headless run failed"
start_window --window --type '1x<Enter>N'
xdotool windowactivate --sync "$window_id"
expect_screen x_graph none
# F11 and Alt-Enter switch fullscreen and back; the graph, which any key
# leaves, stays: they do not reach the program.
for toggle in F11 alt+Return; do
  keys "$toggle"
  wait_for 5 "fullscreen window after $toggle" window_size_is "2400 1600"
  expect_screen x_graph none
  [ "$scale" = 3 ] || fail "$toggle: fullscreen at $(window_size), scale $scale"
  keys "$toggle"
  wait_for 5 "window of its own size after $toggle again" window_size_is "1280 960"
  expect_screen x_graph none
  [ "$scale" = 2 ] || fail "$toggle again: the window at $(window_size), scale $scale"
done
# A second window opens beside the first, not over it.
first_pid=$program_pid first_window=$window_id
first_place=$(xwininfo -id "$first_window" | awk '/Absolute upper-left/ {printf "%s ", $4}')
start_window --window
second_place=$(xwininfo -id "$window_id" | awk '/Absolute upper-left/ {printf "%s ", $4}')
[ "$first_place" != "$second_place" ] || fail "the second window opened over the first, at $second_place"
"$x_helper" close "$window_id"
expect_exit 0 "the second window closed"
program_pid=$first_pid
"$x_helper" close "$first_window"
expect_exit 0 "the first window closed"
kill "$wm_pid" && wait "$wm_pid" 2>/dev/null || true
wm_pid=""

# ---------------------------------------------------------------- Wayland

# A Wayland-only session: weston on this X display (its output an X window),
# every window fullscreen (its kiosk shell), so the output is the picture.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
wayland_socket=vertolan-test-$$
start_weston() {
  weston --backend="$1" --shell=kiosk-shell.so --socket="$wayland_socket" --width=1600 --height=1200 \
    --idle-time=0 >"$work/weston.log" 2>&1 &
  weston_pid=$!
  wait_for 10 "socket from weston" weston_ready
}
weston_ready() {
  [ -S "$XDG_RUNTIME_DIR/$wayland_socket" ] && return 0
  kill -0 "$weston_pid" 2>/dev/null || fail "weston did not start: $(tail -3 "$work/weston.log")"
  return 1
}
stop_weston() {
  kill "$weston_pid" && wait "$weston_pid" 2>/dev/null || true
  weston_pid=""
}
# Under the sanitizers, no leak check here: SDL unloads the GL libraries it
# draws through on Wayland before the check, and what they keep shows without
# a library to be told apart by. The X11 runs check the program's own code.
on_wayland() {
  env -u DISPLAY -u SDL_VIDEODRIVER WAYLAND_DISPLAY="$wayland_socket" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$@"
}

start_weston x11-backend.so
weston_output_showing() {
  window_id=$(xwininfo -root -children | awk '/"Weston Compositor/ {print $1; exit}')
  [ -n "$window_id" ]
}
wait_for 5 "window of weston's output" weston_output_showing
# No terminal, only WAYLAND_DISPLAY: the window is the host.
on_wayland "$binary" --type '1sin(x)<Enter>2x^2/4<Enter>' </dev/null >"$work/stdout" 2>"$work/stderr" &
program_pid=$!
# Weston draws its pointer over the margin.
xdotool mousemove --window "$window_id" 5 5
xdotool windowfocus "$window_id"
picture_only=1
expect_screen typed none
type_ 3x; keys Return
expect_screen alt none
ticks=$(cpu_ticks_over 5)
echo "CPU of the Wayland window while waiting on the menu: $ticks ticks of $(getconf CLK_TCK) a second over 5 s"
[ "$ticks" -le 15 ] || fail "the waiting Wayland window used $ticks ticks of CPU in 5 s"
type_ P
picture_only=""
expect_exit 0 "after P on Wayland"
[ ! -s "$work/stderr" ] || fail "the Wayland window wrote to stderr: $(cat "$work/stderr")"
# The compositor gone under the window: one line, exit 1.
on_wayland "$binary" --window >"$work/stdout" 2>"$work/stderr" &
program_pid=$!
picture_only=1
expect_screen main none
picture_only=""
stop_weston
expect_exit 1 "the Wayland display gone"
[ "$(cat "$work/stderr")" = "vertolan: the Wayland display $wayland_socket has gone away" ] \
  || fail "the Wayland display gone: $(cat "$work/stderr")"

# Weston's headless backend offers no seat, where SDL 2.26 crashes on start:
# the program's own line and exit 1 then, never a silent crash or a process
# without a window.
start_weston headless-backend.so
code=0
on_wayland timeout $((5 * $(slowness))) "$binary" --window >"$work/stdout" 2>"$work/stderr" || code=$?
if [ "$code" = 124 ]; then
  echo "note: SDL opened a window on weston's headless backend"
  [ ! -s "$work/stderr" ] || fail "the headless Wayland window wrote to stderr: $(cat "$work/stderr")"
else
  [ "$code" = 1 ] || fail "on weston's headless backend: exit $code, stderr $(cat "$work/stderr")"
  [ "$(cat "$work/stderr")" = "vertolan: cannot open a window on Wayland display $wayland_socket: SDL failed while connecting to it" ] \
    || fail "on weston's headless backend: $(cat "$work/stderr")"
fi
stop_weston

# ---------------------------------------------------------------- A lost display

# A display of its own, killed under the window: one line, exit 1.
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/lost_display" 2>/dev/null &
lost_xvfb_pid=$!
wait_for 10 "display number from the second Xvfb" test -s "$work/lost_display"
lost_display=":$(head -1 "$work/lost_display")"
DISPLAY=$lost_display "$binary" --window >"$work/stdout" 2>"$work/stderr" &
program_pid=$!
DISPLAY=$lost_display wait_for 10 "window on the display to be lost" window_showing
kill "$lost_xvfb_pid" && wait "$lost_xvfb_pid" 2>/dev/null || true
lost_xvfb_pid=""
expect_exit 1 "the display gone"
[ "$(cat "$work/stderr")" = "vertolan: the display $lost_display has gone away" ] \
  || fail "the display gone: $(cat "$work/stderr")"

# ---------------------------------------------------------------- No display

# Refused by the program (no display named), and by SDL (its X11 driver asked for).
for driver in "" x11; do
  code=0
  env -u DISPLAY SDL_VIDEODRIVER="$driver" timeout $((20 * $(slowness))) "$binary" --window >"$work/stdout" 2>"$work/stderr" || code=$?
  [ "$code" = 1 ] || fail "--window without a display (SDL_VIDEODRIVER=$driver): exit $code"
  [ "$(wc -l <"$work/stderr")" = 1 ] && grep -q '^vertolan: cannot open a window' "$work/stderr" \
    || fail "--window without a display (SDL_VIDEODRIVER=$driver) said: $(cat "$work/stderr")"
done
# A display named where no X server answers: the program's words, naming it.
code=0
env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:9999 "$binary" --window >"$work/stdout" 2>"$work/stderr" || code=$?
[ "$code" = 1 ] && [ "$(cat "$work/stderr")" = "vertolan: cannot open a window on display :9999: no X server answers there" ]   || fail "--window on a display without a server: exit $code, $(cat "$work/stderr")"
code=0
"$binary" --terminal </dev/null >"$work/stdout" 2>"$work/stderr" || code=$?
[ "$code" = 1 ] && grep -q 'standard input is not a terminal' "$work/stderr" \
  || fail "--terminal without a terminal: exit $code, $(cat "$work/stderr")"
code=0
"$binary" --window --terminal >"$work/stdout" 2>"$work/stderr" || code=$?
[ "$code" = 64 ] || fail "--window with --terminal: exit $code, expected 64"
echo "window test passed"
