#!/usr/bin/env python3
"""-rows, -count and -merge: the parts of a sweep, put back together, are
the whole run byte for byte (plain text, CSV, SSV with -heading on all but
the first part; JSON, MAXIMISE and MINIMISE through -merge, and through
-merge with the input every other format: plain, HTML, CSV, SSV, SVG), for
every example and for random sweeps (infinities and NaN in their cells,
infinite objectives), under -exact too; a window whose rows could see S left
by rows not computed is refused, and so are parts that are not the input's
whole sweep; -count against counts worked out by hand, by walking where
bounds follow other ranges; malformed windows are refused. An example that
needs a part the build lacks (its NAME.needs against FEATURES) is left out.
    rows_test.py ULVO EXAMPLES "FEATURES"
"""
import os
import random
import subprocess
import sys
import tempfile

from needs import needs_met

program, examples, features = sys.argv[1], sys.argv[2], sys.argv[3].split()
failed = []
rng = random.Random(28)


def check(condition, message):
    if not condition:
        failed.append(message)


def run(text, *options):
    return subprocess.run([program, *options], input=text, capture_output=True, check=False)


def cuts(total):
    """Random part boundaries covering rows 1 .. total and one past the end."""
    points = sorted(rng.sample(range(2, total + 1), min(total - 1, rng.randint(0, 4)))) if total > 1 else []
    starts = [1] + points
    ends = [p - 1 for p in points] + [total + rng.randint(0, 3)]
    parts = list(zip(starts, ends))
    parts.append((total + 5, total + 9))  # past the end: no rows, no error
    return parts


def whole_and_parts(name, text, total, extra=()):
    parts = cuts(total)
    for table in ([], ["-csv"], ["-ssv"]):
        whole = run(text, *extra, *table)
        pieces = []
        optimising = b"MAXIMISE" in text or b"MINIMISE" in text
        for index, (first, last) in enumerate(parts):
            heading = [] if index == 0 else ["-heading"]
            piece = run(text, *extra, *table, *heading, "-rows", "%d:%d" % (first, last))
            # A part of an optimisation with no comparable value is no error:
            # another part may have one (the merge below fails as the whole).
            check(piece.returncode == whole.returncode or optimising,
                  "%s %s rows %d:%d: exit status %d" % (name, table, first, last, piece.returncode))
            pieces.append(piece.stdout)
        if not optimising:
            check(b"".join(pieces) == whole.stdout, "%s %s %s: parts differ from the whole" %
                  (name, " ".join(extra), table))
    whole = run(text, *extra, "-json")
    with tempfile.TemporaryDirectory() as folder:
        files = []
        for index, (first, last) in enumerate(parts):
            path = os.path.join(folder, "part%d.json" % index)
            with open(path, "wb") as out:
                out.write(run(text, *extra, "-json", "-rows", "%d:%d" % (first, last)).stdout)
            files.append(path)
        # In any order: each part says its first row (a shell's part*.json
        # puts part10 before part2).
        rng.shuffle(files)
        merged = subprocess.run([program, "-merge", *files], capture_output=True, check=False)
        check(merged.stdout == whole.stdout and merged.returncode == whole.returncode,
              "%s %s: -merge of the JSON parts differs from the whole run's document" %
              (name, " ".join(extra)))
        # Every other format from the same parts and the input: the whole
        # run's bytes, its error where it has one (a chart of too many lines,
        # an optimisation with nothing to choose).
        for output in (["-plain"], ["-html"], ["-csv"], ["-ssv"], ["-svg"], ["-html", "-heading"],
                       ["-svg", "-heading"]):
            whole = run(text, *extra, *output)
            merged = subprocess.run([program, *extra, "-merge", *output, *files], input=text,
                                    capture_output=True, check=False)
            check((merged.stdout, merged.stderr, merged.returncode) ==
                  (whole.stdout, whole.stderr, whole.returncode),
                  "%s %s: -merge %s of the JSON parts differs from the whole run: %r" %
                  (name, " ".join(extra), " ".join(output), merged.stderr[:200]))


def row_count(text):
    result = run(text, "-count")
    return int(result.stdout) if result.stdout[:1].isdigit() else None


# Every example that is a sweep.
for entry in sorted(os.listdir(examples)):
    if not entry.endswith(".in") or not needs_met(os.path.join(examples, entry), features):
        continue
    with open(os.path.join(examples, entry), "rb") as source:
        text = source.read()
    total = row_count(text)
    if total is None:
        continue
    whole_and_parts(entry, text, total)

COILS = (b"A { radius %g mm height1 0 height2 %s mm turns %s conductor 0.5 mm }\n"
         b"B { radius %g mm height1 %s mm height2 %s mm turns 5 conductor 0.5 mm }\n")


# Cells that JSON has no number for: inf, -inf, -nan (0/0, which prints
# with its sign) and nan (its ABS) at X = 2, in column formats and the SI
# printer; and -0 everywhere, which the parts must carry as they are.
NON_FINITE = (b"SHOW 1/(X-2) heading inv\nSHOW -1/(X-2) heading ninv format \"6.2\"\n"
              b"SHOW (X-2)/(X-2) heading q\nSHOW ABS((X-2)/(X-2)) heading nq\nSHOW -0*X heading mz\n"
              b"SHOW -1/(X-2) heading si with SI 3\nSHOW (X-2)/(X-2) heading sq with SI\n")


def random_sweep(dependent):
    """Two or three ranges, the last perhaps bounded by the first."""
    lines = [b"X = [from %d to %d step %d]\n" % (rng.randint(1, 3), rng.randint(3, 6), rng.randint(1, 2)),
             b"Y = [from %g to %g step %g]\n" % (rng.choice([0.1, 0.5, 1]), rng.choice([1.2, 2]),
                                                  rng.choice([0.1, 0.25, 0.5]))]
    if dependent:
        lines.append(b"Z = [from 1 to X step 1]\n")
    lines.append(COILS % (rng.uniform(10, 30), b"10*X", b"10 + 2*Y", rng.uniform(35, 50),
                          b"20", b"30 + Y"))
    return b"".join(lines)


# Random sweeps: plain bounds (placed by number) and dependent ones
# (walked), default columns and SHOW columns, optimisations with ties and
# NaN objectives.
# (An objective reaches the ranges only through coils.)
objectives = [b"MAXIMISE MUTUAL(A, B)\n", b"MINIMISE SELF(A)\n",
              # every combination ties: the first wins
              b"C { radius 5 mm height 0 turns 3 conductor 0.5 mm }\nMAXIMISE SELF(C)*SELF(A)/SELF(A)\n",
              # NaN everywhere: no part chooses, and the merge fails as the whole run
              b"MINIMISE SELF(A)*0/0\n"]
for case in range(16):
    dependent = case % 3 == 2
    text = random_sweep(dependent)
    if case % 2 == 1:
        text += b"SHOW X heading x format \"5.1\"\nSHOW MUTUAL(A, B) heading M with inductance\n"
        if case % 8 == 3:
            text += NON_FINITE
        if case % 4 == 1:
            text += objectives[{1: 0, 5: 2, 9: 3, 13: 1}[case]]
    total = row_count(text)
    # The same ranges without the objective: one row per combination, which
    # -count finds ahead for plain bounds and by walking for dependent ones.
    sweep_only = b"".join(line for line in text.splitlines(True) if b"IMISE" not in line)
    rows = len(run(sweep_only, "-heading", "-csv").stdout.splitlines())
    check(total == rows, "random %d: -count %s, the whole run %d rows" % (case, total, rows))
    total = rows
    whole_and_parts("random %d" % case, text, total)
    if case < 4 or case == 5:
        whole_and_parts("random %d" % case, text, total, ["-exact"])
    if case in (0, 7):
        # The default columns as the options make them, in the parts and
        # in the merge alike.
        whole_and_parts("random %d" % case, text, total, ["-M", "-all"])

# A SOLVE: one row per value of A (12), the crossing X = sqrt(A) up to A = 9
# and none beyond X's end of 3, where the columns that follow X are NaN;
# the chart rings the crossings.
whole_and_parts("solve", b"C { radius 25 mm height1 0 height2 50 mm turns 10 conductor 0.5 mm }\n"
                b"X = [from 0 to 3 step 0.5]\nA = [from 1 to 12 step 1]\n"
                b"SHOW A heading a format \"4.1\"\nSHOW X heading x format \"9.6\"\n"
                b"SHOW X*X - A heading d\nSOLVE X*X = A BY X\n", 12)

# -count against counts worked out by hand: 0.1, 0.2, 0.3 (the end's
# tolerance keeps 0.1 + 0.1 + 0.1); -3, -2 (a negative end fails its own
# test); 1 .. 10; a start past the end has no values.
COIL = b"A { radius 10 mm height 0 turns 5 conductor 0.5 mm }\n"
for ranges, expected in [
        (b"P = [from 0.1 to 0.3 step 0.1]\n", b"3\n"),
        (b"P = [from 0.1 to 0.3 step 0.1]\nQ = [from -3 to -1 step 1]\n", b"6\n"),
        (b"P = [from 1 to 10 step 1]\nQ = [from 1 to 10 step 1]\nR = [from 5 to 6 step 0.5]\n", b"300\n"),
        (b"P = [from 2 to 1 step 1]\n", b"0\n"),
        (b"", b"1\n")]:
    got = run(ranges + COIL, "-count").stdout
    check(got == expected, "-count of %r: %r, not %r" % (ranges, got, expected))
# Bounds that follow another range are counted by walking: 1 + 2 + 3 values
# of Q; and 1 + 2 + 3 + 4 combinations of P and Q for each of R's 2 (R's end
# follows P too, walked within them). A bound that reads S cannot be walked.
for ranges, expected in [
        (b"P = [from 1 to 3 step 1]\nQ = [from 1 to P step 1]\n", b"6\n"),
        (b"P = [from 1 to 4 step 1]\nQ = [from 1 to P step 1]\nR = [from 0.5 to P/P step 0.5]\n", b"20\n"),
        (b"P = [from 1 to 3 + S*0 step 1]\n", b"unknown: ")]:
    got = run(ranges + COIL, "-count").stdout
    check(got.startswith(expected), "-count of %r: %r, not %r" % (ranges, got, expected))
got = run(b"P = [from 1 to 3 step 1]\nQ = [from 1 to P step 0]\n" + COIL, "-count")
check(got.returncode == 1 and got.stderr == b"ERROR: range step does not advance towards the end (range on line 2)\n",
      "-count of a step that does not advance: %r" % got.stderr)

# Row 7 of 1..10 x 1..10 is P = 1, Q = 7; row 23 is P = 3, Q = 3 (23 = 2*10 + 3).
grid = b"P = [from 1 to 10 step 1]\nQ = [from 1 to 10 step 1]\n" + COIL + b"SHOW P heading p format \"3.0\"\nSHOW Q heading q format \"3.0\"\n"
got = run(grid, "-csv", "-heading", "-rows", "7:7").stdout + run(grid, "-csv", "-heading", "-rows", "23:23").stdout
check(got == b"  1,  7\n  3,  3\n", "rows 7 and 23 of a 10 x 10 grid: %r" % got)

# S left by the row before: a bound that reads it, an optimisation's column
# that reads it. Both are refused from row 2 on (and for the optimisation
# from any window), with the reason; from row 1 on the bound is fine.
S_BOUND = b"X = [from 1 to 3 + S*0 step 1]\n" + COIL + b"SHOW X heading x\nSHOW SELF(A) heading L with inductance\n"
S_COLUMN = (b"X = [from 1 to 3 step 1]\nA { radius 0.01 + S*X/100 height 0 turns 10 conductor 1 mm }\n"
            b"SHOW X heading x\nSHOW S heading s\nMAXIMISE SELF(A)\n")
for text, window, needle in [(S_BOUND, "2:3", b"bound that reads S"),
                             (S_COLUMN, "1:2", b"reads S, which the chosen row sees")]:
    result = run(text, "-rows", window)
    check(result.returncode == 1 and result.stderr.startswith(b"ERROR: -rows cannot") and needle in result.stderr,
          "S case refused: %r" % result.stderr)
check(run(S_BOUND, "-rows", "1:2").stdout == b"".join(run(S_BOUND).stdout.splitlines(True)[:3]),
      "a window from row 1 is the first rows of the whole run")
# A spiral's radius follows S inside SELF: nothing is left across rows, so
# its parts are the whole run.
whole_and_parts("spiral", b"X = [from 1 to 4 step 1]\nA { radius 0.01 + S*X/100 height 0 turns 10 conductor 1 mm }\n"
                b"SHOW X heading x\nSHOW SELF(A) heading L with inductance\n", 4)

# Malformed windows.
for window in ["", "3", "0:4", "5:4", "a:b", "1:2:3", "-1:2", "1:99999999999999999999", " 1:2"]:
    result = run(COIL, "-rows", window)
    check(result.returncode == 1 and result.stderr.startswith(b"ERROR: -rows takes FROM:TO"),
          "-rows %r: %r" % (window, result.stderr))

# Infinite objectives (inf where A and B have the same radius, at X = 2 and
# 4; SELF(A)/0 everywhere): the whole run keeps the first of equal values
# and takes inf over any finite best, and so does -merge across parts, the
# files in any order. The chosen rows by hand: X = 2, X = 1, X = 2.
INFINITE = (b"X = [from 1 to 5 step 1]\nA { radius 10 mm height 0 turns 5 conductor 0.5 mm }\n"
            b"B { radius 10 + (X-2)*(X-4) mm height 5 mm turns 5 conductor 0.5 mm }\n"
            b"SHOW X heading x format \"3.0\"\n")
for objective, chosen in [
        (b"MAXIMISE 1/(SELF(A)-SELF(B))\n", b' "chosen": {"row": 2, "objective": "inf", "goal": "maximum"}}\n'),
        (b"MAXIMISE SELF(A)/0\n", b' "chosen": {"row": 1, "objective": "inf", "goal": "maximum"}}\n'),
        (b"MINIMISE -1/(SELF(A)-SELF(B))\n", b' "chosen": {"row": 2, "objective": "-inf", "goal": "minimum"}}\n')]:
    text = INFINITE + objective
    whole = run(text, "-json").stdout
    check(whole.endswith(chosen), "%r: the whole run chose %r" % (objective, whole[-80:]))
    with tempfile.TemporaryDirectory() as folder:
        files = []
        for first, last in [(1, 1), (2, 3), (4, 9)]:
            files.append(os.path.join(folder, "part%d.json" % first))
            with open(files[-1], "wb") as out:
                out.write(run(text, "-json", "-rows", "%d:%d" % (first, last)).stdout)
        for order in (files, files[::-1]):
            merged = subprocess.run([program, "-merge", *order], capture_output=True, check=False).stdout
            check(merged == whole, "%r: -merge of %s chose %r" % (objective, order, merged[-80:]))
    whole_and_parts("infinite objective %r" % objective, text, 5)


# -merge refuses parts that are not of the input's sweep, or not all of it,
# saying why.
def merge_error(parts_text, windows, merge_text, output, lead):
    with tempfile.TemporaryDirectory() as folder:
        files = []
        for index, window in enumerate(windows):
            files.append(os.path.join(folder, "p%d.json" % index))
            with open(files[-1], "wb") as out:
                out.write(run(parts_text, "-json", *(["-rows", window] if window else [])).stdout)
        result = subprocess.run([program, "-merge", output, *files], input=merge_text,
                                capture_output=True, check=False)
    check(result.returncode == 1 and result.stderr.startswith(b"ERROR: " + lead),
          "-merge %s of %s: %r" % (output, windows, result.stderr))


SWEEP = b"X = [from 1 to 4 step 1]\n" + COIL + b"SHOW X heading x format \"3.0\"\nSHOW SELF(A) heading L with inductance\n"
OTHER_HEADING = SWEEP.replace(b"heading x", b"heading y")
for parts_text, windows, merge_text, output, lead in [
        (SWEEP, ["1:2", "3:4"], OTHER_HEADING, "-csv", b"-merge: column 1 of "),
        (SWEEP, ["1:2", "3:4"], SWEEP + b"SHOW X heading z\n", "-html", b"-merge: column 3 of "),
        (SWEEP, ["1:2"], SWEEP, "-csv", b"-merge: the parts end after row 2"),
        (SWEEP, ["1:2", "3:4", "3:4"], SWEEP, "-plain", b"-merge: "),
        (SWEEP, ["1:4"], SWEEP + b"MAXIMISE SELF(A)\n", "-svg", b"-merge: "),
        (SWEEP + b"MAXIMISE SELF(A)\n", ["1:2", "2:4"], SWEEP + b"MAXIMISE SELF(A)\n", "-svg",
         b"-merge: "),
        (SWEEP + b"MAXIMISE SELF(A)\n", ["3:4"], SWEEP + b"MAXIMISE SELF(A)\n", "-csv",
         b"-merge: "),
        (SWEEP + b"MAXIMISE SELF(A)\n", ["1:3"], SWEEP + b"MAXIMISE SELF(A)\n", "-csv",
         b"-merge: the parts end after row 3"),
        (SWEEP + b"MAXIMISE SELF(A)\n", ["1:4"], SWEEP.replace(b"to 4", b"to 3") + b"MAXIMISE SELF(A)\n",
         "-html", b"-merge: the parts have more rows than the sweep's 3"),
        (S_BOUND, ["1:3"], S_BOUND, "-csv", b"-merge cannot place the parts' rows"),
        (NON_FINITE_SWEEP := b"X = [from 1 to 3 step 1]\n" + COIL + NON_FINITE, [None],
         NON_FINITE_SWEEP, "-csv", b"-merge takes the -json documents of ulvo -rows")]:
    merge_error(parts_text, windows, merge_text, output, lead)
# A part given twice, overlapping parts and a gap: each part says its first
# row, so the merge names the part that does not follow the ones before it.
for windows, output, why in [(["1:2", "3:4", "3:4"], "-plain", b"starts at row 3, which another part has already"),
                             (["3:4", "1:2", "2:3"], "-csv", b"starts at row 2, which another part has already"),
                             (["1:1", "3:4"], "-json", b"starts at row 3, and no part has the rows before it"),
                             (["2:4"], "-html", b"starts at row 2, and no part has the rows before it")]:
    with tempfile.TemporaryDirectory() as folder:
        files = []
        for index, window in enumerate(windows):
            files.append(os.path.join(folder, "p%d.json" % index))
            with open(files[-1], "wb") as out:
                out.write(run(SWEEP, "-json", "-rows", window).stdout)
        result = subprocess.run([program, "-merge", output, *files], input=SWEEP,
                                capture_output=True, check=False)
    check(result.returncode == 1 and why in result.stderr,
          "-merge %s of %s: %r" % (output, windows, result.stderr))
result = subprocess.run([program, "-merge", "-rows", "1:2", "part.json"], capture_output=True, check=False)
check(result.returncode == 1 and result.stderr.startswith(b"ERROR: -merge joins the parts of a whole sweep"),
      "-merge with -rows: %r" % result.stderr)

# -rows is for sweeps.
with open(os.path.join(examples, "turn_profile.in"), "rb") as source:
    result = run(source.read(), "-rows", "1:2")
check(result.returncode == 1 and result.stderr == b"ERROR: -rows takes rows of a sweep; this input is a turn profile\n",
      "-rows of a profile: %r" % result.stderr)

if failed:
    print("\n".join(failed))
    sys.exit(1)
print("parts of every sweep are the whole run")
