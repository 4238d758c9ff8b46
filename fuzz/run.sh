#!/bin/sh
# Fuzzes a whole run of ulvo for the given number of seconds (default 60)
# with the given number of worker processes (default 2), seeded from the
# golden cases and examples. Findings land in build-fuzz/findings/: crash-*
# and leak-* files are faults; timeout-* files are inputs that ran longer
# than 10 seconds, to be checked by hand for whether they simply ask for that
# much work (a sweep of millions of rows, a coil of millions of turns).
#   fuzz/run.sh 1800 4
set -e
cd "$(dirname "$0")/.."
seconds=${1:-60}
workers=${2:-2}
fuzz/build.sh
mkdir -p build-fuzz/corpus build-fuzz/findings
# Seeds: each golden input once with a zero head (one thread, no options)
# and once with one option, the n-th input the n-th option (modulo their
# number) and n modulo 4, plus one, threads; see fuzz_ulvo.cpp for the head.
n=0
for input in tests/cases/*.in examples/*.in; do
  name=$(basename "$input" .in)
  { printf '\000'; cat "$input"; } > "build-fuzz/corpus/seed_$name"
  head=$(printf '\\%03o\\%03o' $((4 + n % 4)) $((n % 256)))
  # shellcheck disable=SC2059
  { printf "$head"; cat "$input"; } > "build-fuzz/corpus/seed_${name}_option"
  n=$((n + 1))
done
exec build-fuzz/ulvo_fuzz -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -fork="$workers" -ignore_timeouts=1 \
  -max_len=4096 -dict=fuzz/dictionary.txt -artifact_prefix=build-fuzz/findings/ \
  -print_final_stats=1 build-fuzz/corpus
