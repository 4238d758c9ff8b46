#!/usr/bin/env python3
"""The progress line on a terminal: a long run with standard error on a
pseudo-terminal shows "rows N of TOTAL (P%), R rows/s, T left", redrawn in
place, and erases it before the error message; when standard output is the
same terminal, every row still lands on a line of its own. Each run is
interrupted as soon as the terminal shows what the check needs, and the
runs go side by side."""
import os
import pty
import re
import select
import signal
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

program = sys.argv[1]
# One worker thread: the runs are long on purpose and need not take every
# core from the tests that run beside them.
os.environ["ULVO_THREADS"] = "1"

ROWS = 3000000
INPUT = ("C { radius 0.1 height1 0 height2 [from 1 to %d step 1] mm turns 20 "
         "conductor 1 mm }\n" % ROWS)
PROGRESS = re.compile(r"rows (\d+) of %d \((\d+)%%\), ([\d.]+) rows/s, [\dhms ]+ left" % ROWS)
# A failure guard only: each run is interrupted once its terminal shows the
# awaited text, a second or two after it starts.
GUARD_SECONDS = 60


def run_on_terminal(work, name, ready, redirect_output, text=INPUT, output_file=None):
    """Runs ulvo -csv with standard error (and standard output unless
    redirected) on a pseudo-terminal until ready(what the terminal received)
    holds, then interrupts it; returns what the terminal received and the
    exit status, or None as status when the awaited text never came."""
    path = os.path.join(work, name + ".in")
    with open(path, "w") as f:
        f.write(text)
    master, slave = pty.openpty()
    out_path = output_file or os.path.join(work, name + ".out")
    with open(path) as stdin, open(out_path, "w") as out:
        child = subprocess.Popen([program, "-csv"], stdin=stdin,
                                 stdout=out if redirect_output else slave, stderr=slave)
    os.close(slave)
    received = bytearray()
    interrupted = False
    deadline = time.monotonic() + GUARD_SECONDS
    while True:
        left = deadline - time.monotonic()
        if left <= 0:
            child.kill()
            break
        readable, _, _ = select.select([master], [], [], left)
        if not readable:
            continue
        try:
            chunk = os.read(master, 65536)
        except OSError:  # the terminal's other side closed: the run ended
            break
        if not chunk:
            break
        received += chunk
        if not interrupted and ready(received.decode("utf-8", "replace")):
            child.send_signal(signal.SIGINT)
            interrupted = True
    os.close(master)
    status = child.wait()
    return received.decode("utf-8", "replace"), status if interrupted else None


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


def check_redrawn(data, status):
    """A sweep with its rows in a file: the line redrawn in place, growing,
    then erased before the message."""
    failed = []
    if status != 130:
        failed.append("exit status %s, expected 130" % status)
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
    return failed


def check_shared(data, status):
    """The rows on the same terminal as the line: no row mixed with it."""
    lines = [l for l in screen_lines(data) if l]
    if status is None or not lines:
        return ["shared terminal: no progress line drawn: %r" % data[-300:]]
    failed = []
    if lines[0] != "C.h2,C.L,C.R" or lines[-1] != "ERROR: interrupted":
        failed.append("shared terminal: heading or message missing: %r %r" % (lines[0], lines[-1]))
    row = re.compile(r"^ *\d+\.000,\d\.\d{4}e-\d\d, +\d+\.\d\d$")
    broken = [l for l in lines[1:-1] if not row.match(l)]
    if broken:
        failed.append("shared terminal: rows mixed with the progress line: %r" % broken[:3])
    return failed


def check_line(kind, pattern):
    def check(data, status):
        failed = []
        if status != 130:
            failed.append("%s: exit status %s, expected 130" % (kind, status))
        if not re.search(pattern, data):
            failed.append("%s: no progress line: %r" % (kind, data[:200]))
        return failed
    return check


# A field plot counts its segments: 2000 a turn, 40000 turns.
FIELD = ("C { radius 0.1 height1 0 height2 0.2 turns 40000 conductor 0.001 mm }\n"
         "FIELD C\n")
FIELD_LINE = r"segments \d+ of 80000000 \(\d+%\), [\d.]+ segments/s, [\dhms ]+ left"
# A profile counts its turns, of all the profiled coil's turns.
PROFILE = ("P { radius 0.1 height1 0 height2 0.5 turns 30000000 conductor 0.000001 mm }\n"
           "Q { radius 0.05 height1 0 height2 0.5 turns 200 conductor 0.01 mm }\n"
           "PROFILE P FROM Q\n")
PROFILE_LINE = r"turns \d+ of 30000000 \(\d+%\), [\d.]+ turns/s, [\dhms ]+ left"

failed = []
with tempfile.TemporaryDirectory() as work:
    # Each run: its name, the text it waits for, how it is run, its check.
    runs = [
        ("redrawn", lambda d: len(PROGRESS.findall(d)) >= 2,
         dict(redirect_output=True), check_redrawn),
        # Rows after the second drawing were written while a line was shown.
        ("shared", lambda d: len(PROGRESS.findall(d)) >= 2,
         dict(redirect_output=False), check_shared),
        ("field", lambda d: re.search(FIELD_LINE, d) is not None,
         dict(redirect_output=True, text=FIELD), check_line("field plot", FIELD_LINE)),
        ("profile", lambda d: re.search(PROFILE_LINE, d) is not None,
         dict(redirect_output=True, text=PROFILE, output_file="/dev/null"),
         check_line("profile", PROFILE_LINE)),
    ]
    with ThreadPoolExecutor(len(runs)) as pool:
        results = [pool.submit(run_on_terminal, work, name, ready, **how)
                   for name, ready, how, _ in runs]
        for (_, _, _, check), result in zip(runs, results):
            failed += check(*result.result())

for message in failed:
    print("FAIL:", message)
if not failed:
    print("progress drawn on the terminal and erased")
sys.exit(1 if failed else 0)
