#!/bin/sh
# The manual page renders without a single warning from groff (every
# warning category on), and describes every option the usage text lists,
# every statement the README describes and every function of the function
# table. Skips, with exit status 77, where groff is absent.
page=$1
program=$2
readme=$3
functions=$4
if ! command -v groff >/dev/null 2>&1; then
  echo "groff not installed: manual page not checked"
  exit 77
fi
messages=$(groff -man -ww -z "$page" 2>&1)
status=$?
if [ "$status" -ne 0 ] || [ -n "$messages" ]; then
  echo "groff reports on $page (exit status $status):"
  echo "$messages"
  exit 1
fi
text=$(groff -man -Tascii -P-cbou "$page" 2>/dev/null)
echo "$text" | grep -q "inductance calculator" || {
  echo "the rendered page lacks its NAME line"; exit 1; }
# Each option of the usage text ("  -name   What it does") as an entry of
# OPTIONS: a line of the rendered page that starts with it.
missing=""
for option in $("$program" -h 2>&1 | sed -n 's/^  \(-[A-Za-z-]*\) .*/\1/p'); do
  echo "$text" | grep -q -- "^       $option\( \|,\|\$\)" || missing="$missing $option"
done
if [ -n "$missing" ]; then
  echo "options of the usage text missing from OPTIONS in $page:$missing"
  exit 1
fi
# Each statement the README's language section describes in bold
# ("- **`SOLVE expr = ...") as an entry of the page: a line that starts
# with it.
for statement in $(grep -o '\*\*`[A-Z][A-Z]*' "$readme" | sed 's/^\*\*`//' | sort -u); do
  [ ${#statement} -gt 1 ] || continue
  echo "$text" | grep -q "^       $statement\( \|\$\)" || missing="$missing $statement"
done
# Each function name of the function table ({"SELF", kOfCoil, ...}) as a
# word of the page.
for function in $(sed -n 's/^ *{"\([A-Z]*\)", k.*/\1/p' "$functions"); do
  echo "$text" | grep -qw "$function" || missing="$missing $function"
done
if [ -n "$missing" ]; then
  echo "statements or functions missing from $page:$missing"
  exit 1
fi
echo "manual page renders cleanly and lists every option, statement and function"
