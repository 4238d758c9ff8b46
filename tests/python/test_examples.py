"""The Python examples run and give what they promise."""

import os
import re
import subprocess
import sys

import pytest

from conftest import EXAMPLES

SCRIPTS = EXAMPLES / "python"


def run_script(name, *args, cwd=None):
    done = subprocess.run([sys.executable, str(SCRIPTS / name), *args], capture_output=True,
                          text=True, timeout=120, cwd=cwd, env=dict(os.environ))
    assert done.returncode == 0, done.stderr
    return done.stdout


def test_target_inductance_finds_turns_for_10_uH():
    pytest.importorskip("scipy")
    out = run_script("target_inductance.py")
    turns = float(re.search(r"turns for 10 uH: ([0-9.]+)", out).group(1))
    checked = float(re.search(r"through ulvo.run: ([0-9.]+) uH", out).group(1))
    assert abs(checked - 10.0) <= 0.1
    # Wheeler's formula puts 10 uH on this former at about 31.5 turns.
    assert 30 < turns < 33


def test_coupling_vs_gap_draws_a_png(tmp_path):
    pytest.importorskip("matplotlib")
    chart = tmp_path / "chart.png"
    out = run_script("coupling_vs_gap.py", str(chart))
    assert "40 gaps" in out
    assert chart.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
