# Sourced by the tests that wait for a program, a window or a server: waits
# scaled to the machine, each failing by name. It uses the test's fail
# function.

# A sanitizer build runs some times slower: waits_for_program BINARY says
# which the test runs.
sanitized=0
waits_for_program() {
  sanitized=0
  ldd "$1" 2>/dev/null | grep -q libasan && sanitized=1
  return 0
}

# How many times longer than on an idle machine a wait may take: one more than
# the processes ready to run per core (the more of the last minute's load and
# those running now), twice that under the sanitizers.
slowness() {
  local load running factor
  read -r load _ _ running _ </proc/loadavg
  factor=$(awk -v l="$load" -v r="${running%/*}" -v c="$(nproc)" \
    'BEGIN { b = l > r - 1 ? l : r - 1; f = 1 + b / c; printf "%d", f == int(f) ? f : int(f) + 1 }')
  echo $((factor * (1 + sanitized)))
}

now_ms() {
  local microseconds=${EPOCHREALTIME/./}
  echo $((10#$microseconds / 1000))
}

# Runs COMMAND every 50 ms until it succeeds, for SECONDS on an idle machine
# and as many times longer as slowness says; fails naming WHAT if it does not.
#   wait_for SECONDS WHAT COMMAND [ARG...]
wait_for() {
  local seconds=$1 what=$2 factor deadline
  shift 2
  factor=$(slowness)
  deadline=$(($(now_ms) + seconds * 1000 * factor))
  until "$@"; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "no $what within $((seconds * factor)) s ($seconds s on an idle machine)"
    sleep 0.05
  done
}
