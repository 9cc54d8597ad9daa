# Sourced by the tests that need an X display: start_xvfb starts one of the
# test's own (Xvfb picks a free display number itself and writes it to a
# descriptor), sets xvfb_pid for the test's cleanup to stop, and exports
# DISPLAY. It uses the test's $work folder and its fail function, and the
# waits of waiting.sh, which it sources.
source "$(dirname "${BASH_SOURCE[0]}")/waiting.sh"

xvfb_ready() {
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  [ -s "$work/display" ]
}

start_xvfb() {
  Xvfb -displayfd 3 -screen 0 2400x1600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  wait_for 10 "display number from Xvfb" xvfb_ready
  export DISPLAY=":$(head -1 "$work/display")"
}
