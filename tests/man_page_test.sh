#!/bin/sh
# The manual page renders without a single warning from groff (every
# warning category on). Skips, with exit status 77, where groff is absent.
page=$1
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
# The page must also say what it is for: its NAME line reaches the output.
groff -man -Tutf8 "$page" 2>/dev/null | grep -q "inductance calculator" || {
  echo "the rendered page lacks its NAME line"; exit 1; }
echo "manual page renders cleanly"
