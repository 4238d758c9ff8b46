#!/bin/sh
# The README's option table has one row for every option the usage text
# lists, so a new option is documented where users look first, and only
# one, so an option is not described twice in two ways.
readme=$1
program=$2
missing=""
repeated=""
for option in $("$program" -h 2>&1 | sed -n 's/^  \(-[A-Za-z-]*\) .*/\1/p'); do
  rows=$(awk -F'|' -v name="\`$option\`" '/^\| `-/ && index($2, name) { n++ } END { print n + 0 }' "$readme")
  if [ "$rows" -eq 0 ]; then
    missing="$missing $option"
  elif [ "$rows" -gt 1 ]; then
    repeated="$repeated $option"
  fi
done
if [ -n "$missing" ]; then
  echo "options of the usage text without a row in the option table of $readme:$missing"
fi
if [ -n "$repeated" ]; then
  echo "options with more than one row in the option table of $readme:$repeated"
fi
[ -z "$missing$repeated" ] || exit 1
echo "the README's option table lists every option once"
