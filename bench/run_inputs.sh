#!/bin/sh
# Whole runs of ulvo on every bench/inputs/*.in, timed as a user would see
# them: wall time (fastest and median of REPEATS runs, since other work on
# the machine only ever adds time), peak memory, and, given a previous
# build, its times, the ratio and whether both wrote the same bytes.
#
#   bench/run_inputs.sh PROGRAM [PREVIOUS_PROGRAM]
#
# CPUS (default 0-7, or every CPU on a smaller machine) is the taskset list
# the runs are pinned to; REPEATS (default 5) the runs per input. With
# COUNTER set to a build made with -DULVO_COUNT_KERNEL_CALLS=ON (and
# PREVIOUS_COUNTER to one of the previous engine), the kernel calls of each
# input are listed too. A last table compares ULVO_THREADS=1 with the
# default under `taskset -c 0`, where the default must find one CPU. An
# input runs with the options on the one line of NAME.args beside it, if any.
set -u
program=$1
previous=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
repeats=${REPEATS:-5}
if [ -z "${CPUS:-}" ]; then
  if [ "$(nproc --all)" -ge 8 ]; then CPUS=0-7; else CPUS=0-$(($(nproc --all) - 1)); fi
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The options of an input: the line of NAME.args beside NAME.in, if any.
options_of() {
  [ -f "${1%.in}.args" ] && cat "${1%.in}.args"
}

# Prints "FASTEST MEDIAN" in milliseconds for PROGRAM INPUT CPULIST [ENV...]
times_of() {
  prog=$1 input=$2 cpus=$3
  shift 3
  options=$(options_of "$input")
  : > "$work/times"
  i=0
  while [ $i -lt "$repeats" ]; do
    start=$(date +%s%N)
    env "$@" taskset -c "$cpus" "$prog" $options < "$input" > "$work/out" 2> /dev/null
    end=$(date +%s%N)
    echo $(((end - start) / 1000)) >> "$work/times"
    i=$((i + 1))
  done
  sort -n "$work/times" | awk '{t[NR] = $1} END {printf "%.1f %.1f", t[1] / 1000, t[int((NR + 1) / 2)] / 1000}'
}

peak_kb() {
  /usr/bin/time -f "%M" taskset -c "$CPUS" "$1" $(options_of "$2") < "$2" 2>&1 > /dev/null | tail -1
}

calls_of() {
  "$1" $(options_of "$2") < "$2" 2>&1 > /dev/null | sed -n 's/^kernel calls: //p'
}

echo "$(nproc --all) CPUs on the machine; runs pinned to $CPUS ($repeats runs each, fastest / median)"
echo
if [ -n "$previous" ]; then
  echo "| input | previous ms | now ms | ratio (fastest) | peak KB | same output |"
  echo "|---|---|---|---|---|---|"
else
  echo "| input | now ms | peak KB |"
  echo "|---|---|---|"
fi
for input in "$here"/inputs/*.in; do
  name=$(basename "$input" .in)
  set -- $(times_of "$program" "$input" "$CPUS")
  now_fast=$1 now_median=$2
  peak=$(peak_kb "$program" "$input")
  if [ -n "$previous" ]; then
    set -- $(times_of "$previous" "$input" "$CPUS")
    ratio=$(awk -v a="$1" -v b="$now_fast" 'BEGIN {printf "%.1fx", a / b}')
    "$program" $(options_of "$input") < "$input" > "$work/now" 2>&1
    "$previous" $(options_of "$input") < "$input" > "$work/before" 2>&1
    same=no
    cmp -s "$work/now" "$work/before" && same=yes
    echo "| $name | $1 / $2 | $now_fast / $now_median | $ratio | $peak | $same |"
  else
    echo "| $name | $now_fast / $now_median | $peak |"
  fi
done

if [ -n "${COUNTER:-}" ]; then
  echo
  echo "| input | kernel calls before | kernel calls now | fewer |"
  echo "|---|---|---|---|"
  for input in "$here"/inputs/*.in; do
    now=$(calls_of "$COUNTER" "$input")
    before=-
    fewer=-
    if [ -n "${PREVIOUS_COUNTER:-}" ]; then
      before=$(calls_of "$PREVIOUS_COUNTER" "$input")
      fewer=$(awk -v a="$before" -v b="$now" 'BEGIN {if (b > 0) printf "%.1fx", a / b; else print "-"}')
    fi
    echo "| $(basename "$input" .in) | $before | $now | $fewer |"
  done
fi

echo
echo "| input, on CPU 0 alone | ULVO_THREADS=1 ms | default ms |"
echo "|---|---|---|"
for name in single_sum geometry_sweep ten_coil_table field_json_20000; do
  input=$here/inputs/$name.in
  set -- $(times_of "$program" "$input" 0 ULVO_THREADS=1)
  one=$1
  set -- $(times_of "$program" "$input" 0)
  echo "| $name | $one | $1 |"
done
