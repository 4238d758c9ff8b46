#!/bin/sh
# SIGINT and SIGTERM sent to real runs: the run finishes the row it is
# computing, keeps every whole row it wrote, writes "ERROR: interrupted" and
# exits with 128 + the signal's number. An optimisation and a field plot,
# which write only at the end, write nothing. Standard error is a file here,
# so no progress line may appear in it, however long the run.
program=$1
# One worker thread: the runs are long on purpose and need not take every
# core from the tests that run beside them.
ULVO_THREADS=1
export ULVO_THREADS
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# Waits, for at most 30 s, until the shell command $1 succeeds; fails
# otherwise. Polls every hundredth of a second: the wait ends with the event.
await() {
  deadline=$(($(date +%s) + 30))
  until eval "$1"; do
    [ "$(date +%s)" -lt "$deadline" ] || return 1
    sleep 0.01
  done
}

# The run's calculation has begun once the program catches both SIGINT
# and SIGTERM (bits 2 and 15 of its caught-signal mask): it does so only
# after the input has been read and checked.
catching() {
  mask=$(sed -n 's/^SigCgt:[[:space:]]*//p' "/proc/$pid/status" 2>/dev/null)
  [ -n "$mask" ] && [ $((0x$mask & 0x4002)) -eq $((0x4002)) ]
}

# The processor time the run has used so far, in clock ticks: enough of it
# means the calculation is under way.
busy() {
  [ "$(awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null || echo 0)" -ge "$1" ]
}

# Runs the program on $work/in with the given options, sends the signal
# once the condition $1 holds (as well as the run having begun), and waits
# for it to end; a guard kills it after 30 s more. The guard's sleep is
# stopped with it and holds none of the test's output.
interrupt() {
  condition=$1; signal=$2; shift 2
  "$program" "$@" < "$work/in" > "$work/out" 2> "$work/err" &
  pid=$!
  await "catching && $condition" || fail "SIG$signal: the run did not begin"
  kill -"$signal" "$pid"
  ( sleep 30 & sleeper=$!
    trap 'kill "$sleeper"; exit 0' TERM
    wait "$sleeper"; kill -KILL "$pid" ) > /dev/null 2>&1 &
  guard=$!
  wait "$pid"
  status=$?
  kill "$guard" 2>/dev/null
  wait "$guard"
}

# A sweep of three million rows, each with a new geometry: minutes of work.
echo 'C { radius 0.1 height1 0 height2 [from 1 to 3000000 step 1] mm turns 20 conductor 1 mm }' > "$work/in"
printf 'ERROR: interrupted\n' > "$work/expected_err"

# SIGNAL STATUS THREADS: on three threads the rows are computed in blocks on
# every thread and written in order, so the rows written must still be the
# first ones, whole, with no gap.
for case in "INT 130 1" "TERM 143 1" "INT 130 3"; do
  set -- $case
  ULVO_THREADS=$3
  # Signalled once a whole row has reached the file (the first block of
  # rows, written together).
  interrupt '[ "$(wc -l < "$work/out")" -gt 1 ]' "$1" -csv
  [ "$status" -eq "$2" ] || fail "SIG$1: exit status $status, expected $2"
  cmp -s "$work/err" "$work/expected_err" || { fail "SIG$1: standard error is not the message alone"; od -c "$work/err" | head -5; }
  rows=$(wc -l < "$work/out")
  [ "$rows" -gt 1 ] || fail "SIG$1: no row was written before the signal"
  [ "$(tail -c 1 "$work/out" | od -An -c | tr -d ' ')" = '\n' ] || fail "SIG$1: the last row is cut short"
  # Every line a whole row: the heading C.h2,C.L,C.R, then three fields
  # (height, henries in %.4e, ohms), all numbers.
  awk -F, 'NR == 1 { if ($0 != "C.h2,C.L,C.R") exit 1; next }
           NF != 3 || $1 + 0 != NR - 1 || $2 !~ /^[0-9]\.[0-9][0-9][0-9][0-9]e[-+][0-9]+$/ || $3 !~ /^ *[0-9]+\.[0-9][0-9]$/ { exit 1 }' "$work/out" ||
    fail "SIG$1 on $3 threads: a row is not whole, or not in its place"
done
ULVO_THREADS=1

# An optimisation prints its heading and row only at the end: nothing.
{ cat "$work/in"; echo 'MAXIMISE SELF(C)'; } > "$work/max.in"
mv "$work/max.in" "$work/in"
interrupt 'busy 20' INT
[ "$status" -eq 130 ] || fail "MAXIMISE: exit status $status, expected 130"
cmp -s "$work/err" "$work/expected_err" || fail "MAXIMISE: standard error is not the message alone"
[ ! -s "$work/out" ] || fail "MAXIMISE: part of the table was written"

# NAME SIGNAL STATUS OPTIONS...: a run that writes only at the end,
# signalled while it computes, writes nothing at all and stops at once
# rather than after its sums.
writes_nothing() {
  name=$1 signal=$2 expected=$3; shift 3
  interrupt 'busy 20' "$signal" "$@"
  [ "$status" -eq "$expected" ] || fail "$name: exit status $status, expected $expected"
  cmp -s "$work/err" "$work/expected_err" || fail "$name: standard error is not the message alone"
  [ ! -s "$work/out" ] || fail "$name: $(wc -c < "$work/out") bytes were written"
}

# The same optimisation with its combinations scored on three threads.
ULVO_THREADS=3
writes_nothing "MAXIMISE on three threads" TERM 143
ULVO_THREADS=1

# A field plot of a coil of 40000 turns (80 million segments): the page is
# written only when the grid is complete, so nothing at all.
printf 'C { radius 0.1 height1 0 height2 0.2 turns 40000 conductor 0.001 mm }\nFIELD C\n' > "$work/in"
writes_nothing FIELD TERM 143

# A million rings, the most a coil may have here: on one thread the SVG
# map's nodes take seconds, the JSON grid's 2,500 points minutes.
printf 'C { radius 25 mm height1 0 height2 500 mm turns 1000000 conductor 0.001 mm }\nFIELD C\n' > "$work/in"
writes_nothing "SVG field map" INT 130 -svg
writes_nothing "field JSON" TERM 143 -json

# A billion combinations to score, in every format's document.
printf 'C { radius 0.1 height 0 turns [from 1 to 1e9 step 1] conductor 1 mm }\nMAXIMISE LENGTH(C)\n' > "$work/in"
writes_nothing "MAXIMISE -csv" TERM 143 -csv
writes_nothing "MAXIMISE -json" INT 130 -json

[ "$failed" -eq 0 ] && echo "interrupted runs end cleanly"
exit "$failed"
