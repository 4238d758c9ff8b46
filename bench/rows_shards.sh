#!/bin/sh
# The whole 10^6-row geometry sweep as one run of 8 threads (taskset -c
# 0-7) against 8 -rows parts of one thread each, each on a CPU of its own
# (taskset -c 0 .. 7) and all at once: the CPU time (user + system) of the
# single run and the sum over the parts, the wall times, the load average
# before and after, and whether `cat` of the parts' CSV (all but the first
# with -heading) is the single run's byte for byte. Both are run under
# nice, as the machine is shared.
#
#   bench/rows_shards.sh PROGRAM [ROWS]
#
# ROWS below 10^6 (default 10^6) takes the first ROWS rows of
# bench/inputs/geometry_sweep_1e6.txt.
set -eu
program=$1
rows=${2:-1000000}
parts=8
here=$(cd "$(dirname "$0")" && pwd)
input=$here/inputs/geometry_sweep_1e6.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seconds() { date +%s.%N; }
sum_cpu() { awk '{ cpu += $1 + $2 } END { printf "%.2f", cpu }' "$@"; }

echo "load before: $(uptime)"
start=$(seconds)
ULVO_THREADS=8 /usr/bin/time -f "%U %S" -o "$work/single.time" \
  nice taskset -c 0-7 "$program" -csv -rows "1:$rows" < "$input" > "$work/single.csv"
single_wall=$(awk -v a="$start" -v b="$(seconds)" 'BEGIN { printf "%.1f", b - a }')
echo "load between: $(uptime)"

size=$(( (rows + parts - 1) / parts ))
start=$(seconds)
i=0
while [ $i -lt $parts ]; do
  first=$((i * size + 1)); last=$(((i + 1) * size))
  [ $last -gt "$rows" ] && last=$rows
  heading=""; [ $i -gt 0 ] && heading=-heading
  ULVO_THREADS=1 /usr/bin/time -f "%U %S" -o "$work/part$i.time" \
    nice taskset -c $i "$program" -csv $heading -rows "$first:$last" < "$input" > "$work/part$i.csv" &
  i=$((i + 1))
done
wait
parts_wall=$(awk -v a="$start" -v b="$(seconds)" 'BEGIN { printf "%.1f", b - a }')
echo "load after: $(uptime)"

i=0; : > "$work/parts.csv"
while [ $i -lt $parts ]; do cat "$work/part$i.csv" >> "$work/parts.csv"; i=$((i + 1)); done
same=no; cmp -s "$work/single.csv" "$work/parts.csv" && same=yes
single=$(sum_cpu "$work/single.time")
total=$(sum_cpu "$work"/part*.time)
echo "rows $rows: single run (8 threads) ${single} s CPU, ${single_wall} s wall;" \
     "$parts parts (1 thread each) ${total} s CPU, ${parts_wall} s wall;" \
     "ratio $(awk -v a="$total" -v b="$single" 'BEGIN { printf "%.3f", a / b }'), same bytes: $same"
