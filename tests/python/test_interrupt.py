"""Ctrl-C in Python stops a long ulvo.run, and a long ulvo.coil_field, with
KeyboardInterrupt."""

import os
import signal
import subprocess
import sys
import time

# A billion combinations: hours of work unless it is interrupted.
RUN_SCRIPT = r'''
import sys
import ulvo
try:
    print("started", flush=True)
    ulvo.run("C { radius 0.1 height 0 turns [from 1 to 1e9 step 1] conductor 1 mm }\n"
             "MAXIMISE LENGTH(C)\n")
except KeyboardInterrupt:
    print("interrupted", flush=True)
    sys.exit(3)
print("finished", flush=True)
'''

# The field of a million rings at 10,000 points: ten billion loop fields,
# many minutes of work on the one thread that computes them.
COIL_FIELD_SCRIPT = r'''
import sys
import numpy
import ulvo
coil = ulvo.Coil(0.025, 0.025, 0, 0.5, 1000000, 1e-6)
r = numpy.linspace(0, 0.05, 10000)
try:
    print("started", flush=True)
    ulvo.coil_field(coil, r, 0.1)
except KeyboardInterrupt:
    print("interrupted", flush=True)
    sys.exit(3)
print("finished", flush=True)
'''


def interrupted_output(script):
    """Runs the script in a child interpreter, sends it SIGINT once it says
    it has started (and half a second more), and returns what it printed
    after that and its exit status; a child still running 30 s later fails
    the test."""
    child = subprocess.Popen([sys.executable, "-c", script], stdout=subprocess.PIPE,
                             text=True, env=dict(os.environ))
    try:
        assert child.stdout.readline() == "started\n"
        time.sleep(0.5)  # well inside the calculation by now
        child.send_signal(signal.SIGINT)
        out, _ = child.communicate(timeout=30)
    finally:
        if child.poll() is None:
            child.kill()
            child.wait()
    return out, child.returncode


def test_ctrl_c_interrupts_a_long_run():
    assert interrupted_output(RUN_SCRIPT) == ("interrupted\n", 3)


def test_ctrl_c_interrupts_a_long_coil_field():
    assert interrupted_output(COIL_FIELD_SCRIPT) == ("interrupted\n", 3)
