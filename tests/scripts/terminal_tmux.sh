#!/usr/bin/env bash
# Smoke test of vertolan in a real terminal, tmux: the main screen in its
# colours, formula entry with the keys tmux sends, the graph view as braille
# art and back, Esc and Enter in one write, a too small window and back, and P giving the pane back; a
# default 80 x 24 pane through every screen (rows 1 to 24, or 2 to 25 while
# row 25 is in use), the notice below it (keys dropped, Ctrl-C quits); the
# first frame in 200 x 60 (black beyond the screen, braille art filling the pane); a stop and
# continue from a shell; --type typing before the first frame. Skips
# (passes with a note) where tmux is not installed.
set -euo pipefail
binary=$(realpath "$1")

if ! command -v tmux >/dev/null 2>&1; then
  echo "tmux is not installed: the tmux smoke test is skipped"
  exit 0
fi

socket="vertolan-smoke-$$"
work=$(mktemp -d)
# No status line: the pane is the whole window, of the size asked for.
printf 'set -g status off\n' > "$work/tmux.conf"
tmux_() { tmux -u -L "$socket" -f "$work/tmux.conf" "$@"; }
trap 'tmux_ kill-server >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

target=main  # the session the checks look at
pane() { tmux_ capture-pane -p -t "$target" "$@"; }
keys() { tmux_ send-keys -t "$target" "$@"; }
# Whether the pane's text (with -e: and its colours) holds the text.
shows() { local text; text=$(pane "${@:2}"); [[ "$text" == *"$1"* ]]; }

# Waits until the pane (plain text) shows the pattern.
wait_for() {
  for _ in $(seq 100); do
    if shows "$1"; then return 0; fi
    sleep 0.1
  done
  echo "FAIL: the pane never showed: $1"
  pane
  exit 1
}

# The processes whose parent is $1 (from /proc: no procps needed).
children_of() {
  local stat pid comm state ppid
  for stat in /proc/[0-9]*/stat; do
    read -r pid comm state ppid _ < "$stat" 2>/dev/null || continue
    if [[ "$ppid" == "$1" ]]; then echo "$pid"; fi
  done
}

expect_absent() {
  if shows "$1"; then
    echo "FAIL: the pane still shows: $1"
    pane
    exit 1
  fi
}

tmux_ new-session -d -s main -x 100 -y 30 \
  "env LC_ALL=C.UTF-8 TERM=tmux-256color COLORTERM=truecolor '$binary' --graphics symbols; echo \"exit status \$?\"; sleep 60"
wait_for "V E R T O L A N"
wait_for "Koordinaatisto: X: -8.000 - 8.000  Y: -6.000 - 6.000"

# The title in yellow (14), the slot label 2) in light blue (9), exactly.
shows $'\e[38;2;255;255;85mV E R T O L A N' -e || { echo "FAIL: title not in yellow"; pane -e | head -3 | cat -v; exit 1; }
shows $'\e[38;2;85;85;255m 2)' -e || { echo "FAIL: slot 2 label not in light blue"; pane -e | sed -n 7p | cat -v; exit 1; }

# Break keys are keystrokes: the program stays.
keys C-c C-z 'C-\' x
sleep 0.3
wait_for "V E R T O L A N"

# Formula entry with the keys tmux sends: Ctrl-Left, Insert, Home, End.
keys 1 'sin(x)+2' C-Left IC '3*' Home Right Right Right 'h' End Enter
wait_for "1) sinh(x)+3*2"
expect_absent "2) sinh"

# Esc and Enter sent in one write, as tmux and screen pass on an Esc typed
# just before Enter: the field is emptied and the empty slot accepted.
keys 2 'cos(x)' Enter
wait_for "2) cos(x)"
keys 2
keys Escape Enter
for _ in $(seq 30); do shows "2) cos(x)" || break; sleep 0.1; done
expect_absent "2) cos(x)"
keys 2 'x*x' Enter  # the slot takes a formula again: the editor has ended
wait_for "2) x*x"
keys 2 Escape Enter
for _ in $(seq 30); do shows "2) x*x" || break; sleep 0.1; done
expect_absent "2) x*x"

# The graph view as braille art, then Esc back to the very same screen.
pane > "$work/text.txt"
keys N
wait_for "⡇"  # the vertical axis
expect_absent "V E R T O L A N"
keys Escape
wait_for "V E R T O L A N"
sleep 0.2
pane > "$work/back.txt"
if ! cmp -s "$work/text.txt" "$work/back.txt"; then
  echo "FAIL: the text screen changed across the graph view"
  diff "$work/text.txt" "$work/back.txt" || true
  exit 1
fi

# Too small, then large enough again: the same screen.
pane > "$work/before.txt"
tmux_ resize-window -t "$target" -x 60 -y 20
wait_for "Ikkuna on liian pieni"
tmux_ resize-window -t "$target" -x 100 -y 30
wait_for "V E R T O L A N"
sleep 0.2
pane > "$work/after.txt"
if ! cmp -s "$work/before.txt" "$work/after.txt"; then
  echo "FAIL: the screen changed across the resize"
  diff "$work/before.txt" "$work/after.txt" || true
  exit 1
fi

# P ends the program and leaves the alternate screen.
keys p
wait_for "exit status 0"
expect_absent "V E R T O L A N"

# ---- A default 80 x 24 pane, which tmux does not let a program grow: rows 1
# to 24 of the screen through every screen, rows 2 to 25 while value
# calculation writes on row 25; the notice only below 80 x 24.
target=small
tmux_ new-session -d -s small -x 80 -y 24 \
  "env LC_ALL=C.UTF-8 TERM=tmux-256color '$binary' --graphics symbols; echo \"exit status \$?\"; sleep 60"
wait_for "V E R T O L A N"
wait_for "Koordinaatisto: X: -8.000 - 8.000"
expect_absent "Ikkuna on liian pieni"
first_line() { pane | head -1; }
last_line() { pane | sed -n 24p; }
# Formula entry, its error message and the field back.
keys 1 'sin(x'
wait_for "1) sin(x"
keys Enter
wait_for "Sulkuja liikaa auki. Paina jotain"
keys x
wait_for "1) sin(x"
keys End ')' Enter
wait_for "1) sin(x)"
expect_absent "Paina jotain"
# The coordinate window dialog on rows 21 to 23.
keys K
wait_for "Anna uusi X-minimi: -8"
keys Enter Enter Enter
wait_for "Anna uusi Y-maksimi"
keys Enter
wait_for "Koordinaatisto: X: -8.000 - 8.000  Y: -6.000 - 6.000"
# Value calculation: its prompt reaches row 25, and the pane follows it.
keys L 1
wait_for "Anna x:n arvo:"
for x in 1 2 3 4 5; do keys "$x" Enter; done
wait_for "f(5) = -0.958924"
[[ "$(first_line)" == *"V E R T O L A N"* ]] || { echo "FAIL: rows 1 to 24 not shown while row 25 is free"; pane; exit 1; }
keys 6 Enter
for _ in $(seq 50); do [[ "$(last_line)" == *"Anna x:n arvo:"* ]] && break; sleep 0.1; done
[[ "$(last_line)" == *"Anna x:n arvo:"* ]] || { echo "FAIL: the prompt on row 25 is not in view"; pane; exit 1; }
expect_absent "V E R T O L A N"
shows "f(6) = -0.279415" || { echo "FAIL: the last answer is not in view"; pane; exit 1; }
keys 7
wait_for "Anna x:n arvo: 7"
keys Enter Enter
wait_for "V E R T O L A N"
[[ "$(first_line)" == *"V E R T O L A N"* ]] || { echo "FAIL: rows 1 to 24 not back"; pane; exit 1; }
# The graph as braille art in 80 x 24, and back.
keys N
wait_for "⡇"
expect_absent "V E R T O L A N"
keys Escape
wait_for "V E R T O L A N"
# Below 80 x 24: the notice; keys dropped; Ctrl-C quits.
tmux_ resize-window -t small -x 80 -y 23
wait_for "Ikkuna on liian pieni"
wait_for "Ctrl-C lopettaa"
shows "nyt 80 x 23" || { echo "FAIL: the notice does not name 80 x 23"; pane; exit 1; }
keys p 1 Escape  # dropped: P does not quit here
sleep 0.3
expect_absent "exit status"
tmux_ resize-window -t small -x 80 -y 24
wait_for "V E R T O L A N"
expect_absent "Ikkuna"
tmux_ resize-window -t small -x 80 -y 23
wait_for "Ikkuna on liian pieni"
keys C-c
wait_for "exit status 0"

# ---- The first frame in 200 x 60: black beyond the screen; the graph fills the pane.
target=large
tmux_ new-session -d -s large -x 200 -y 60 \
  "env LC_ALL=C.UTF-8 TERM=tmux-256color COLORTERM=truecolor '$binary' --graphics symbols; echo \"exit status \$?\"; sleep 60"
wait_for "V E R T O L A N"
sleep 0.2
colours=$(pane -e -N)
if [[ "$colours" != $'\e[38;2;255;255;255m\e[48;2;0;0;0m'* || "$colours" == *$'\e[49m'* || "$colours" == *$'\e[0m'* ]]; then
  echo "FAIL: cells of the pane are not black"
  pane -e -N | cat -v | head -30
  exit 1
fi
keys 1 x Enter N
wait_for "⡇"
# The vertical axis runs down the whole picture: 160 x 60 cells of 8 x 16
# pixels (no pixel size known), centred at column 80 of the art.
art_rows=$(pane | grep -c '[^ ]' || true)
if (( art_rows < 59 )); then
  echo "FAIL: braille art on $art_rows rows of 60"
  pane
  exit 1
fi
widest=$(pane | LC_ALL=C.UTF-8 wc -L)
if (( widest < 150 )); then
  echo "FAIL: braille art $widest columns wide in 200"
  pane
  exit 1
fi
keys Escape
wait_for "V E R T O L A N"
keys p
wait_for "exit status 0"

# ---- Stop and continue from a shell: the shell's screen while stopped, ours again after fg.
target=job
# exec: the pane's process is the shell itself, whatever the user's login shell
# that tmux runs the command with (dash, /bin/sh of a new user, stays its parent).
tmux_ new-session -d -s job -x 100 -y 30 "exec env -i PATH=\"\$PATH\" LC_ALL=C.UTF-8 TERM=tmux-256color PS1='shell\$ ' bash --norc --noprofile -i"
wait_for 'shell$'
keys "clear; echo before the program; '$binary'" Enter
wait_for "V E R T O L A N"
keys 1 'sin(x)' Enter
wait_for "1) sin(x)"
sleep 0.2
pane > "$work/running.txt"
shell_pid=$(tmux_ display-message -p -t job '#{pane_pid}')
program_pid=$(children_of "$shell_pid")
kill -TSTP "$program_pid"
wait_for "Stopped"
wait_for "before the program"
expect_absent "V E R T O L A N"
keys "stty -a | grep -o ' echo '" Enter  # the shell's modes are back
wait_for " echo "
keys fg Enter
wait_for "V E R T O L A N"
sleep 0.3
pane > "$work/continued.txt"
if ! cmp -s "$work/running.txt" "$work/continued.txt"; then
  echo "FAIL: the screen after fg differs"
  diff "$work/running.txt" "$work/continued.txt" || true
  exit 1
fi
keys p
wait_for 'shell$'
expect_absent "V E R T O L A N"

# ---- --type: the formulas are typed before the first frame, then the keyboard takes over.
# The program starts only once the pane's output is being kept, so no frame is missed.
target=typed
tmux_ new-session -d -s typed -x 100 -y 30 \
  "until [ -e '$work/typed.bytes' ]; do sleep 0.05; done; env LC_ALL=C.UTF-8 TERM=tmux-256color '$binary' --type '1sin(x)<Enter>2x^2/4<Enter>'; echo \"exit status \$?\"; sleep 60"
tmux_ pipe-pane -o -t typed "cat > '$work/typed.bytes'"
wait_for "2) x^2/4"
shows "1) sin(x)" || { echo "FAIL: --type did not type its keys"; pane; exit 1; }
# One first frame holds them: the slots (row 6 on) are written before the
# coordinates line (row 20) is, as they would not be after an empty first frame.
bytes=$(LC_ALL=C tr -d '\0' < "$work/typed.bytes")
before_formula=${bytes%%sin(x)*}
before_coordinates=${bytes%%Koordinaatisto*}
(( ${#before_formula} < ${#before_coordinates} )) ||
  { echo "FAIL: a frame without the typed formulas came first"; exit 1; }
keys 3 'x' Enter
wait_for "3) x"
keys p
wait_for "exit status 0"

echo "tmux smoke test passed"
