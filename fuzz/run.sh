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
# Seeds, see fuzz_ulvo.cpp for the head: each golden input once with a
# zero head (one thread, no options) and once with one option, the n-th
# input the n-th option (modulo their number) on n modulo 4, plus one,
# threads; each example and each input of fuzz/seeds (runs that work and
# reach what the golden cases do not) with each option in turn (option
# bytes 0 to 15: every option while there are 16 or fewer).
seed() {  # NAME INPUT HEAD-BYTES...
  name=$1 input=$2; shift 2
  head=$(printf '\\%03o' "$@")
  # shellcheck disable=SC2059
  { printf "$head"; cat "$input"; } > "build-fuzz/corpus/seed_$name"
}
n=0
for input in tests/cases/*.in examples/*.in fuzz/seeds/*.in; do
  name=$(basename "$input" .in)
  seed "$name" "$input" 0
  seed "${name}_option" "$input" $((4 + n % 4)) $((n % 256))
  n=$((n + 1))
done
for input in examples/*.in fuzz/seeds/*.in; do
  for option in $(seq 0 15); do
    seed "$(basename "$input" .in)_option_$option" "$input" $((4 + option % 4)) "$option"
  done
done
exec build-fuzz/ulvo_fuzz -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -fork="$workers" -ignore_timeouts=1 \
  -max_len=4096 -dict=fuzz/dictionary.txt -artifact_prefix=build-fuzz/findings/ \
  -print_final_stats=1 build-fuzz/corpus
