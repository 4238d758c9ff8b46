"""Ctrl-C in Python stops a long ulvo.run with KeyboardInterrupt."""

import os
import signal
import subprocess
import sys
import time

# A billion combinations: hours of work unless it is interrupted.
SCRIPT = r'''
import sys
import ulvo
print("started", flush=True)
try:
    ulvo.run("C { radius 0.1 height 0 turns [from 1 to 1e9 step 1] conductor 1 mm }\n"
             "MAXIMISE LENGTH(C)\n")
except KeyboardInterrupt:
    print("interrupted", flush=True)
    sys.exit(3)
print("finished", flush=True)
'''


def test_ctrl_c_interrupts_a_long_run():
    child = subprocess.Popen([sys.executable, "-c", SCRIPT], stdout=subprocess.PIPE,
                             text=True, env=dict(os.environ))
    try:
        assert child.stdout.readline() == "started\n"
        time.sleep(0.5)  # well inside the run by now
        child.send_signal(signal.SIGINT)
        out, _ = child.communicate(timeout=30)
    finally:
        if child.poll() is None:
            child.kill()
            child.wait()
    assert out == "interrupted\n"
    assert child.returncode == 3
