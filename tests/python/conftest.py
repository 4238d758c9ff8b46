"""Shared pieces of the Python module's tests: the program beside the module,
the source tree, and its -json output read back as doubles."""

import json
import math
import os
import pathlib
import subprocess
import sys

import pytest

import ulvo

SOURCE_DIR = pathlib.Path(os.environ.get("ULVO_SOURCE_DIR",
                                         pathlib.Path(__file__).resolve().parents[2]))
EXAMPLES = SOURCE_DIR / "examples"
CASES = SOURCE_DIR / "tests" / "cases"

sys.path.insert(0, str(SOURCE_DIR / "tests"))
from needs import needs_met  # noqa: E402

# The optional parts the module has, as NAME.needs names them.
FEATURES = ["eigen"] if ulvo.has_eddy_solve else []


def runnable_examples():
    """The bundled examples this build can run (NAME.needs met)."""
    return [path for path in sorted(EXAMPLES.glob("*.in")) if needs_met(path, FEATURES)]


@pytest.fixture(scope="session")
def ulvo_binary():
    path = os.environ.get("ULVO_BINARY")
    if not path or not os.access(path, os.X_OK):
        pytest.skip("ULVO_BINARY does not name the built program")
    return path


def run_program(binary, text, *options):
    """The program's exit status, standard output and standard error."""
    done = subprocess.run([binary, *options], input=text.encode(),
                          capture_output=True, timeout=120)
    return done.returncode, done.stdout.decode(), done.stderr.decode()


def json_document(output):
    """The program's -json output, also when a run that ended early left it
    unclosed: the rows written by then, one a line, then nothing."""
    if not output:
        return None
    try:
        return json.loads(output)
    except json.JSONDecodeError:
        return json.loads(output + "]}")


def numbers(values):
    """JSON numbers as the doubles they stand for; null is any non-finite value."""
    return [math.nan if v is None else float(v) for v in values]


def same_doubles(mine, theirs):
    """Bit for bit, with a non-finite value of mine where the program wrote null."""
    theirs = numbers(theirs)
    if len(mine) != len(theirs):
        return False
    return all((not math.isfinite(a) and math.isnan(b)) or (a == b and math.copysign(1, a) == math.copysign(1, b))
               for a, b in zip(mine, theirs))
