#!/bin/sh
# Runs that write only at the end, stopped by a signal while they compute:
# the SVG field map, the field JSON and an optimisation write nothing at
# all, only "ERROR: interrupted" and 128 + the signal's number, and they
# stop at once rather than after their sums. The signal is sent once the
# run is seen calculating, never after a fixed sleep.
program=$1
ULVO_THREADS=1
export ULVO_THREADS
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }
printf 'ERROR: interrupted\n' > "$work/expected_err"

# Waits, for at most 30 s, until the shell command $1 succeeds. Polls
# every hundredth of a second: the wait ends with the event.
await() {
  deadline=$(($(date +%s) + 30))
  until eval "$1"; do
    [ "$(date +%s)" -lt "$deadline" ] || return 1
    sleep 0.01
  done
}

# Calculating: the program catches SIGINT and SIGTERM (bits 2 and 15 of its
# caught-signal mask), which it does only once the input has been read and
# checked, and it has used a fifth of a second of processor time since.
calculating() {
  mask=$(sed -n 's/^SigCgt:[[:space:]]*//p' "/proc/$pid/status" 2>/dev/null)
  [ -n "$mask" ] && [ $((0x$mask & 0x4002)) -eq $((0x4002)) ] &&
    [ "$(awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null || echo 0)" -ge 20 ]
}

# NAME SIGNAL STATUS OPTIONS...: runs the program on $work/in, signals it
# once it is calculating, and checks what it left.
stopped_writes_nothing() {
  name=$1 signal=$2 expected=$3; shift 3
  "$program" "$@" < "$work/in" > "$work/out" 2> "$work/err" &
  pid=$!
  await calculating || fail "$name: the run did not begin"
  kill -"$signal" "$pid"
  ( sleep 30 & sleeper=$!
    trap 'kill "$sleeper"; exit 0' TERM
    wait "$sleeper"; kill -KILL "$pid" ) > /dev/null 2>&1 &
  guard=$!
  wait "$pid"
  status=$?
  kill "$guard" 2>/dev/null
  wait "$guard"
  [ "$status" -eq "$expected" ] || fail "$name: exit status $status, expected $expected"
  cmp -s "$work/err" "$work/expected_err" || fail "$name: standard error is not the message alone"
  [ ! -s "$work/out" ] || fail "$name: $(wc -c < "$work/out") bytes were written"
}

# A million rings, the most a coil may have here: on one thread the map's
# nodes take seconds, the JSON grid's 2,500 points minutes.
printf 'C { radius 25 mm height1 0 height2 500 mm turns 1000000 conductor 0.001 mm }\nFIELD C\n' > "$work/in"
stopped_writes_nothing "SVG field map" INT 130 -svg
stopped_writes_nothing "field JSON" TERM 143 -json

# A billion combinations to score.
printf 'C { radius 0.1 height 0 turns [from 1 to 1e9 step 1] conductor 1 mm }\nMAXIMISE LENGTH(C)\n' > "$work/in"
stopped_writes_nothing MAXIMISE INT 130
stopped_writes_nothing "MAXIMISE -csv" TERM 143 -csv
stopped_writes_nothing "MAXIMISE -json" INT 130 -json

[ "$failed" -eq 0 ] && echo "interrupted runs that write at the end write nothing"
exit "$failed"
