#!/usr/bin/env python3
"""The progress line on a terminal: a long run under a pseudo-terminal
(made by `script`) shows "rows N of TOTAL (P%), R rows/s, T left" on
standard error, redrawn in place, and erases it before the error message;
when standard output is the same terminal, every row still lands on a line
of its own. Exit status 77 (skipped) where `script` is missing."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

program = sys.argv[1]
# One worker thread: the runs are long on purpose and need not take every
# core from the tests that run beside them.
os.environ["ULVO_THREADS"] = "1"
if shutil.which("script") is None:
    print("script (bsdutils) not installed: progress on a terminal not checked")
    sys.exit(77)

ROWS = 3000000
INPUT = ("C { radius 0.1 height1 0 height2 [from 1 to %d step 1] mm turns 20 "
         "conductor 1 mm }\n" % ROWS)
PROGRESS = re.compile(r"rows (\d+) of %d \((\d+)%%\), ([\d.]+) rows/s, [\dhms ]+ left" % ROWS)


def run_on_terminal(work, redirect_output, text=INPUT, output_file=None):
    """Runs ulvo for 2.5 s with standard error (and standard output unless
    redirected) on a pseudo-terminal, then interrupts it; returns what the
    terminal received."""
    with open(os.path.join(work, "in"), "w") as f:
        f.write(text)
    out = "> %s" % (output_file or work + "/out") if redirect_output else ""
    command = ('"%s" -csv < %s/in %s & pid=$!; sleep 2.5; kill -INT $pid; wait $pid; '
               'echo $? > %s/status' % (program, work, out, work))
    typescript = os.path.join(work, "typescript")
    subprocess.run(["script", "-qec", command, typescript], stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60,
                   check=False)
    with open(typescript, "rb") as f:
        data = f.read().decode("utf-8", "replace")
    # `script` opens the file with a line of its own, and may close it with one.
    data = data.split("\n", 1)[1]
    data = re.sub(r"\nScript done.*", "", data)
    with open(os.path.join(work, "status")) as f:
        status = int(f.read())
    return data, status


def screen_lines(data):
    """What a terminal shows: carriage return goes back to the line's start
    and overwrites, ESC [ K erases from the cursor to the end of the line."""
    lines = []
    for raw in data.replace("\r\n", "\n").split("\n"):
        line, cursor = [], 0
        for piece in re.split(r"(\r|\x1b\[K)", raw):
            if piece == "\r":
                cursor = 0
            elif piece == "\x1b[K":
                del line[cursor:]
            else:
                for c in piece:
                    if cursor < len(line):
                        line[cursor] = c
                    else:
                        line.append(c)
                    cursor += 1
        lines.append("".join(line))
    return lines


failed = []
with tempfile.TemporaryDirectory() as work:
    data, status = run_on_terminal(work, redirect_output=True)
    if status != 130:
        failed.append("exit status %d, expected 130" % status)
    shown = PROGRESS.findall(data)
    if len(shown) < 2:
        failed.append("fewer than two progress lines drawn: %r" % data[:300])
    else:
        done = [int(d) for d, _, _ in shown]
        if done != sorted(done) or done[0] <= 0:
            failed.append("rows done do not grow: %r" % done[:10])
        for d, percent, _ in shown:
            if int(percent) != int(d) * 100 // ROWS:
                failed.append("percentage %s for %s rows" % (percent, d))
    if "\n" in data.replace("\r\n", "\n").rstrip("\n"):
        failed.append("the progress line is not redrawn in place")
    if screen_lines(data)[0] != "ERROR: interrupted":
        failed.append("the line is not erased before the message: %r" % screen_lines(data)[:2])

    data, status = run_on_terminal(work, redirect_output=False)
    lines = [l for l in screen_lines(data) if l]
    if lines[0] != "C.h2,C.L,C.R" or lines[-1] != "ERROR: interrupted":
        failed.append("shared terminal: heading or message missing: %r %r" % (lines[0], lines[-1]))
    row = re.compile(r"^ *\d+\.000,\d\.\d{4}e-\d\d, +\d+\.\d\d$")
    broken = [l for l in lines[1:-1] if not row.match(l)]
    if broken:
        failed.append("shared terminal: rows mixed with the progress line: %r" % broken[:3])

    # A field plot counts its segments: 2000 a turn, 40000 turns.
    field = ("C { radius 0.1 height1 0 height2 0.2 turns 40000 conductor 0.001 mm }\n"
             "FIELD C\n")
    data, status = run_on_terminal(work, redirect_output=True, text=field)
    if status != 130:
        failed.append("field plot: exit status %d, expected 130" % status)
    if not re.search(r"segments \d+ of 80000000 \(\d+%\), [\d.]+ segments/s, [\dhms ]+ left", data):
        failed.append("field plot: no progress line: %r" % data[:200])

    # A profile counts its turns, of all the profiled coil's turns.
    profile = ("P { radius 0.1 height1 0 height2 0.5 turns 30000000 conductor 0.000001 mm }\n"
               "Q { radius 0.05 height1 0 height2 0.5 turns 200 conductor 0.01 mm }\n"
               "PROFILE P FROM Q\n")
    data, status = run_on_terminal(work, redirect_output=True, text=profile,
                                   output_file="/dev/null")
    if status != 130:
        failed.append("profile: exit status %d, expected 130" % status)
    if not re.search(r"turns \d+ of 30000000 \(\d+%\), [\d.]+ turns/s, [\dhms ]+ left", data):
        failed.append("profile: no progress line: %r" % data[:200])

for message in failed:
    print("FAIL:", message)
if not failed:
    print("progress drawn on the terminal and erased")
sys.exit(1 if failed else 0)
