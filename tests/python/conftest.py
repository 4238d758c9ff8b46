"""Shared pieces of the Python module's tests: the program beside the module,
the source tree, and comparison of ulvo.run's numbers with the program's
own output."""

import csv
import io
import math
import os
import pathlib
import re
import subprocess

import pytest

SOURCE_DIR = pathlib.Path(os.environ.get("ULVO_SOURCE_DIR",
                                         pathlib.Path(__file__).resolve().parents[2]))
EXAMPLES = SOURCE_DIR / "examples"
CASES = SOURCE_DIR / "tests" / "cases"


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


# A fixed-point cell: the number as "%W.Df" wrote it, then the column's suffix.
FIXED_CELL = re.compile(r"^( *-?\d+(?:\.(\d*))?)(.*)$", re.S)


def cell_agrees(value, cell):
    """Whether the program's CSV cell is what its conversion makes of value:
    "%.4e" for inductances, "%W.Dd" plus a suffix for the others, "%d" and
    "%.3e" in a turn profile. Python's % conversions round exactly as C's."""
    if math.isnan(value):
        return cell.strip().lstrip("-").startswith("nan")
    if math.isinf(value):
        return cell.strip().lstrip("-").startswith("inf")
    if re.fullmatch(r"-?\d\.\d{4}e[+-]\d+", cell):
        return "%.4e" % value == cell
    if re.fullmatch(r"-?\d\.\d{3}e[+-]\d+", cell):
        return "%.3e" % value == cell
    match = FIXED_CELL.match(cell)
    if not match:
        return False
    number, decimals, _suffix = match.groups()
    return "%*.*f" % (len(number), len(decimals or ""), value) == number


def csv_rows(output):
    return list(csv.reader(io.StringIO(output)))


def assert_rows_match_csv(rows, csv_lines):
    assert len(rows) == len(csv_lines)
    for row, line in zip(rows, csv_lines):
        assert len(row) == len(line)
        for value, cell in zip(row, line):
            assert cell_agrees(value, cell), (value, cell)
