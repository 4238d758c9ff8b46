#!/bin/sh
# The CPU time of a sweep cut into PARTS -rows parts (run one after the
# other, each on the same CPUs) against the single run, and whether the
# parts' CSV put together is the single run's byte for byte.
#
#   bench/rows_parts.sh PROGRAM [ROWS] [PARTS]
#
# The sweep is bench/inputs/geometry_sweep_1e6.txt (a new geometry every
# row); ROWS below 10^6 (default 10^6) takes its first ROWS rows, as the
# same -rows parts of a shorter sweep. CPUS (default 0-7) is the taskset list.
set -eu
program=$1
rows=${2:-1000000}
parts=${3:-8}
cpus=${CPUS:-0-7}
here=$(cd "$(dirname "$0")" && pwd)
input=$here/inputs/geometry_sweep_1e6.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The user + system seconds of one run, its output in out.part.
cpu_of() {
  /usr/bin/time -f "%U %S" -o "$work/time" taskset -c "$cpus" "$@" < "$input" > "$work/out.part" 2>/dev/null
  awk '{ printf "%.2f\n", $1 + $2 }' "$work/time"
}

single=$(cpu_of "$program" -csv -rows "1:$rows")
mv "$work/out.part" "$work/single.csv"
size=$(( (rows + parts - 1) / parts ))
total=0
: > "$work/parts.csv"
i=0
while [ $i -lt "$parts" ]; do
  first=$((i * size + 1)); last=$(((i + 1) * size))
  [ $last -gt "$rows" ] && last=$rows
  heading=""; [ $i -gt 0 ] && heading=-heading
  part=$(cpu_of "$program" -csv $heading -rows "$first:$last")
  cat "$work/out.part" >> "$work/parts.csv"
  total=$(awk -v a="$total" -v b="$part" 'BEGIN { printf "%.2f", a + b }')
  i=$((i + 1))
done
same=no; cmp -s "$work/single.csv" "$work/parts.csv" && same=yes
echo "rows $rows, $parts parts, CPUs $cpus: single run ${single} s CPU, parts ${total} s CPU," \
     "ratio $(awk -v a="$total" -v b="$single" 'BEGIN { printf "%.3f", a / b }'), same bytes: $same"
