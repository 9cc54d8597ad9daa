# Sourced by the tests that need an X display: start_xvfb starts one of the
# test's own (Xvfb picks a free display number itself and writes it to a
# descriptor), sets xvfb_pid for the test's cleanup to stop, and exports
# DISPLAY. It uses the test's $work folder and its fail function.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 2400x1600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    sleep 0.1
  done
  [ -s "$work/display" ] || fail "Xvfb gave no display number"
  export DISPLAY=":$(head -1 "$work/display")"
}
