#!/bin/sh
# Runs every golden case: NAME.in on standard input (with the options of
# NAME.args, if any) must give exactly NAME.out on standard output, NAME.err
# on standard error and the exit status of NAME.rc (0 when there is none).
# A missing .out or .err file stands for an empty stream. A case whose
# input is long and regular has a NAME.gen script instead of NAME.in: its
# standard output is the input.
# A case with a NAME.needs file runs only when the build has the features it
# names (the third argument's words: "eigen", the eddy-current solve).
. "$(dirname "$0")/needs.sh"
program=$1
cases=$2
features=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
count=0
skipped=0
for input in "$cases"/*.in "$cases"/*.gen; do
  [ -e "$input" ] || continue
  case $input in
    *.gen)
      name=${input%.gen}
      sh "$input" > "$work/generated.in" || { echo "FAIL $(basename "$name"): $input failed"; failed=$((failed + 1)); continue; }
      input=$work/generated.in ;;
    *) name=${input%.in} ;;
  esac
  base=$(basename "$name")
  if ! needs_met "$name.in" "$features"; then
    skipped=$((skipped + 1))
    continue
  fi
  args=""
  [ -f "$name.args" ] && args=$(cat "$name.args")
  # shellcheck disable=SC2086
  "$program" $args < "$input" > "$work/out" 2> "$work/err"
  status=$?
  expected_status=0
  [ -f "$name.rc" ] && expected_status=$(cat "$name.rc")
  [ -f "$name.out" ] && cp "$name.out" "$work/expected_out" || : > "$work/expected_out"
  [ -f "$name.err" ] && cp "$name.err" "$work/expected_err" || : > "$work/expected_err"
  count=$((count + 1))
  if ! cmp -s "$work/out" "$work/expected_out"; then
    echo "FAIL $base: standard output differs"; diff "$work/expected_out" "$work/out" | head -20
    failed=$((failed + 1))
  elif ! cmp -s "$work/err" "$work/expected_err"; then
    echo "FAIL $base: standard error differs"; diff "$work/expected_err" "$work/err" | head -20
    failed=$((failed + 1))
  elif [ "$status" != "$expected_status" ]; then
    echo "FAIL $base: exit status $status, expected $expected_status"
    failed=$((failed + 1))
  fi
done
echo "$count cases, $failed failed"
[ "$skipped" -eq 0 ] || echo "$skipped cases skipped: they need what this build leaves out (NAME.needs)"
[ "$failed" -eq 0 ]
