#!/bin/sh
# The README's recipes for long runs, taken from the README itself and run
# on examples/gap_sweep.in (84 rows): the GNU parallel line gives the single
# run's CSV, and the job array script, run task by task as a scheduler
# would (with parts of 10 rows), gives through -merge the single run's JSON.
# The parallel recipe is skipped, saying so, where GNU parallel is absent.
set -u
readme=$1
program=$2
example=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
ln -s "$program" "$work/bin/ulvo"
PATH=$work/bin:$PATH
export PATH
cp "$example" "$work/sweep.in"
cd "$work" || exit 1
failed=0

ulvo -csv < sweep.in > single.csv
ulvo -json < sweep.in > single.json

if command -v parallel >/dev/null 2>&1; then
  sed -n '/^    rows=\$(ulvo -count < sweep.in)/,/^    parallel /p' "$readme" | sed 's/^    //' > parallel.sh
  [ "$(wc -l < parallel.sh)" -eq 2 ] || { echo "the README's parallel recipe was not found"; exit 1; }
  sh parallel.sh 2> parallel.err
  if ! cmp -s single.csv whole.csv; then
    echo "the GNU parallel recipe does not give the single run's CSV:"; cat parallel.err; failed=1
  fi
else
  echo "GNU parallel not installed: its recipe is not run"
fi

sed -n '/^    #!\/bin\/sh/,/^    ulvo -merge/p' "$readme" | sed 's/^    //' > job.sh
grep -q '^SIZE=10000$' job.sh || { echo "the README's job array script was not found"; exit 1; }
sed -n '1,/^ulvo -json/p' job.sh | sed 's/^SIZE=10000$/SIZE=10/' > part.sh
task=0
while [ $task -le 9 ]; do
  SLURM_ARRAY_TASK_ID=$task sh part.sh || failed=1
  task=$((task + 1))
done
sh -c "$(grep '^ulvo -merge' job.sh)" || failed=1
if ! cmp -s single.json whole.json; then
  echo "the job array recipe does not give the single run's JSON"; failed=1
fi
[ $failed -eq 0 ] && echo "the README's recipes give the single run's output"
exit $failed
