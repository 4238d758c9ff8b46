#!/bin/sh
# The README's option table has a row for every option the usage text
# lists, so a new option is documented where users look first.
readme=$1
program=$2
missing=""
for option in $("$program" -h 2>&1 | sed -n 's/^  \(-[A-Za-z-]*\) .*/\1/p'); do
  grep -q -- "^| \`$option\`" "$readme" || grep -q -- "^| .*\`$option\`.* |" "$readme" ||
    missing="$missing $option"
done
if [ -n "$missing" ]; then
  echo "options of the usage text without a row in the option table of $readme:$missing"
  exit 1
fi
echo "the README's option table lists every option"
