#!/usr/bin/env bash
# Smoke test of vertolan in a real terminal, tmux: the main screen in its
# colours, formula entry with the keys tmux sends, the graph view as braille
# art and back, a too small window and back, and P giving the pane back. Skips (passes with a note) where tmux is not installed.
set -euo pipefail
binary=$(realpath "$1")

if ! command -v tmux >/dev/null 2>&1; then
  echo "tmux is not installed: the tmux smoke test is skipped"
  exit 0
fi

socket="vertolan-smoke-$$"
work=$(mktemp -d)
tmux_() { tmux -u -L "$socket" -f /dev/null "$@"; }
trap 'tmux_ kill-server >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

pane() { tmux_ capture-pane -p "$@"; }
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

expect_absent() {
  if shows "$1"; then
    echo "FAIL: the pane still shows: $1"
    pane
    exit 1
  fi
}

tmux_ new-session -d -x 100 -y 30 \
  "env TERM=tmux-256color COLORTERM=truecolor '$binary' --graphics symbols; echo \"exit status \$?\"; sleep 60"
wait_for "V E R T O L A N"
wait_for "Koordinaatisto: X: -8.000 - 8.000  Y: -6.000 - 6.000"

# The title in yellow (14), the slot label 2) in light blue (9), exactly.
shows $'\e[38;2;255;255;85mV E R T O L A N' -e || { echo "FAIL: title not in yellow"; pane -e | head -3 | cat -v; exit 1; }
shows $'\e[38;2;85;85;255m 2)' -e || { echo "FAIL: slot 2 label not in light blue"; pane -e | sed -n 7p | cat -v; exit 1; }

# Break keys are keystrokes: the program stays.
tmux_ send-keys C-c C-z 'C-\' x
sleep 0.3
wait_for "V E R T O L A N"

# Formula entry with the keys tmux sends: Ctrl-Left, Insert, Home, End.
tmux_ send-keys 1 'sin(x)+2' C-Left IC '3*' Home Right Right Right 'h' End Enter
wait_for "1) sinh(x)+3*2"
expect_absent "2) sinh"

# The graph view as braille art, then Esc back to the very same screen.
pane > "$work/text.txt"
tmux_ send-keys N
wait_for "⡇"  # the vertical axis
expect_absent "V E R T O L A N"
tmux_ send-keys Escape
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
tmux_ resize-window -x 60 -y 20
wait_for "Ikkuna on liian pieni"
tmux_ resize-window -x 100 -y 30
wait_for "V E R T O L A N"
sleep 0.2
pane > "$work/after.txt"
if ! cmp -s "$work/before.txt" "$work/after.txt"; then
  echo "FAIL: the screen changed across the resize"
  diff "$work/before.txt" "$work/after.txt" || true
  exit 1
fi

# P ends the program and leaves the alternate screen.
tmux_ send-keys p
wait_for "exit status 0"
expect_absent "V E R T O L A N"
echo "tmux smoke test passed"
