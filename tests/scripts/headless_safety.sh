#!/usr/bin/env bash
# Headless runs against hostile or careless surroundings: a full disk, a
# reader that has gone, too little memory, control bytes in what a message
# quotes, endless key files.
set -u
vertolan=$1
work=$(mktemp -d)
mounted=""
cleanup() {
  [ -n "$mounted" ] && umount "$mounted"
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# --- A full disk leaves the old snapshot as it was -------------------------
# A small tmpfs of our own when we may mount one; the unit tests inject the
# same failure where we may not.
disk="$work/disk"
mkdir "$disk"
if [ "$(id -u)" = 0 ] && mount -t tmpfs -o size=64k tmpfs "$disk" 2>/dev/null; then
  mounted=$disk
  for kind in png txt cells; do
    shot="$disk/old.$kind"
    "$vertolan" --keys "1x<Enter><snap $shot>P" >/dev/null 2>&1 || fail "first $kind snapshot"
    before=$(md5sum < "$shot")
    head -c 1M /dev/zero > "$disk/filler" 2>/dev/null  # fills the rest
    "$vertolan" --keys "2sin(x)<Enter><snap $shot>P" >/dev/null 2>"$work/err"
    rc=$?
    [ "$rc" = 4 ] || fail "full disk, .$kind: exit $rc, expected 4"
    [ "$(md5sum < "$shot")" = "$before" ] || fail "full disk, .$kind: the old snapshot changed"
    grep -q "^vertolan: cannot write snapshot $shot: No space left on device$" "$work/err" ||
      fail "full disk, .$kind: message '$(cat "$work/err")'"
    leftover=$(ls -A "$disk" | grep -v -x -e "old.$kind" -e filler)
    [ -z "$leftover" ] || fail "full disk, .$kind: left behind: $leftover"
    rm -f "$disk"/*
  done
else
  echo "note: no tmpfs of our own (not root); the full disk is tested by injection"
fi

# --- A reader that has gone is a failed write, not SIGPIPE -----------------
ln -s /dev/stdout "$work/out.txt"
ln -s /dev/stdout "$work/out.cells"
ln -s /dev/stdout "$work/out.png"
ln -s /dev/stdout "$work/out.svg"
# Standard output a pipe whose reading end is closed before the program
# starts (perl-base is part of every Debian system).
with_reader_gone() {
  perl -e 'pipe(my $r, my $w) or die; close $r; open(STDOUT, ">&", $w) or die; exec @ARGV or die' "$@"
}
for kind in txt cells png svg; do
  with_reader_gone "$vertolan" --keys "N<snap $work/out.$kind><Esc>P" 2>"$work/err"
  rc=$?
  [ "$rc" = 4 ] || fail "closed pipe, .$kind: exit $rc, expected 4"
  grep -q "cannot write snapshot $work/out.$kind: Broken pipe" "$work/err" ||
    fail "closed pipe, .$kind: message '$(cat "$work/err")'"
done

# --- Too little memory at start-up: the memory message, exit 2 -------------
# Under the sanitizers no address-space limit is possible; the optimised run
# covers it. Below some limit the loader itself fails (127), above it the
# program starts (0): in between, every allocation that fails must end in
# the memory message, never in an abort. With the C++ runtime linked in, the
# window where --keys P is refused is narrow (some 250 kB).
if ldd "$vertolan" 2>/dev/null | grep -q libasan; then
  echo "note: sanitizer build, memory limits not tested"
else
  head -c 1000000 /dev/zero | tr '\0' 'x' > "$work/big.keys"
  printf 'P' >> "$work/big.keys"
  for script in "--keys P" "--keys-file $work/big.keys"; do
    refused=0
    for limit in $(seq 3000 125 16000); do
      # shellcheck disable=SC2086
      out=$(ulimit -v "$limit"; "$vertolan" $script 2>"$work/err")
      rc=$?
      case $rc in
        0|127) ;;
        2) refused=$((refused + 1))
           [ "$out" = "Liian vähän muistia" ] || fail "memory $limit k, $script: stdout '$out'" ;;
        *) fail "memory $limit k, $script: exit $rc: $(head -c 200 "$work/err")" ;;
      esac
    done
    [ "$refused" -gt 0 ] || fail "$script: no limit gave the memory message"
  done
fi

# --- Messages never carry a raw control byte ------------------------------
hostile=$'\x1b]2;PWNED\x07\x1b[2J\xc2\x9b1m\x9b2J'
printf '<%s>P' "$hostile" > "$work/name.keys"
printf '<snap %s.jpg>P' "$hostile" > "$work/ext.keys"
printf '<snap %s/none/s.txt>P' "$hostile" > "$work/path.keys"
cases=(
  "--keys-file $work/name.keys"
  "--keys-file $work/ext.keys"
  "--keys-file $work/path.keys"
  "--keys-file $work/$hostile.keys"
  "--adapter $hostile"
  "--graphics $hostile"
  "--$hostile"
)
for args in "${cases[@]}"; do
  # shellcheck disable=SC2086
  "$vertolan" $args </dev/null >/dev/null 2>"$work/err"
  rc=$?
  shown=$(printf '%q' "$args")
  [ "$rc" = 64 ] || [ "$rc" = 4 ] || fail "hostile $shown: exit $rc"
  # Only printable ASCII and line ends: the escapes themselves are text.
  if LC_ALL=C tr -d '\n' < "$work/err" | LC_ALL=C grep -q '[^ -~]'; then
    fail "hostile $shown: raw control bytes in: $(od -c "$work/err" | head -3)"
  fi
  grep -qF '\x1b]2;PWNED\x07\x1b[2J\xc2\x9b1m\x9b2J' "$work/err" || fail "hostile $shown: not quoted escaped"
done

# --- Endless or oversized key files are refused quickly --------------------
truncate -s $((64 * 1024 * 1024 + 1)) "$work/huge.keys"
for source in /dev/zero "$work/huge.keys" pipe; do
  start=$(date +%s)
  if [ "$source" = pipe ]; then
    yes '<Enter>' | timeout 60 "$vertolan" --keys-file /dev/stdin >/dev/null 2>"$work/err"
    rc=${PIPESTATUS[1]}
  else
    timeout 60 "$vertolan" --keys-file "$source" >/dev/null 2>"$work/err"
    rc=$?
  fi
  took=$(($(date +%s) - start))
  [ "$rc" = 64 ] || fail "key file $source: exit $rc, expected 64"
  grep -q "is longer than 64 MiB" "$work/err" || fail "key file $source: message '$(head -c 200 "$work/err")'"
  [ "$took" -le 30 ] || fail "key file $source: took $took s"
done

echo "$((failures == 0 ? 1 : 0)) passed, $failures failed"
[ "$failures" -eq 0 ]
