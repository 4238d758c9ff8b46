"""SOLVE: the crossing against a fine sweep of the same range, Wheeler's
formula and square roots worked out by hand; the same rows from the
program's -json, -exact and -svg runs."""

import math

import pytest

import ulvo
from conftest import json_document, run_program

TURNS = ("N = [from 5 to 60 step 1]\n"
         "C { radius 20 mm  height1 0  height2 40 mm  turns N  conductor 0.5 mm }\n"
         "SHOW N AS turns\nSHOW SELF(C) AS L\n")
TARGET = 10e-6


def test_square_root_of_two():
    text = ("X = [from 0 to 2 step 0.25]\n"
            "C { radius 0.1 height 0 turns 1 conductor 0.001 }\n"
            "SHOW X AS X\nSOLVE X*X = 2 BY X\n")
    root = ulvo.run(text).rows[0][0]
    assert root == pytest.approx(math.sqrt(2), rel=1e-12)


def test_turns_for_ten_microhenries_lies_in_the_fine_sweeps_crossing():
    turns, inductance = ulvo.run(TURNS + "SOLVE SELF(C) = 10e-6 BY N\n").rows[0]
    assert inductance == pytest.approx(TARGET, rel=1e-11)
    # A sweep in steps of 0.001 turn: the root lies between the neighbours
    # whose inductances straddle the target.
    fine = ulvo.run(TURNS.replace("from 5 to 60 step 1", "from 19 to 19.5 step 0.001"))
    pairs = zip(fine.rows, fine.rows[1:])
    below, above = next((a, b) for a, b in pairs if a[1] < TARGET <= b[1])
    assert below[0] <= turns <= above[0]
    # Wheeler (1928): L[uH] = r^2 N^2 / (9 r + 10 l), r and l in inches; the
    # current-sheet formula is within about 1% of the round-wire value here.
    r, length = 20 / 25.4, 40 / 25.4
    wheeler = math.sqrt(10 * (9 * r + 10 * length)) / r
    assert turns == pytest.approx(wheeler, rel=0.01)


def test_exact_mode_and_json_give_the_modules_rows(ulvo_binary):
    text = TURNS + "SOLVE SELF(C) = 10e-6 BY N\n"
    for options, keywords in (((), {}), (("-exact",), {"exact": True})):
        status, out, err = run_program(ulvo_binary, text, "-json", *options)
        assert status == 0, err
        rows = json_document(out)["rows"]
        assert rows == [list(ulvo.run(text, **keywords).rows[0])]
        assert rows[0][1] == pytest.approx(TARGET, rel=1e-11)


def test_one_row_per_combination_of_the_other_ranges():
    # Turns for 10 uH on three radii: each row's inductance is the target, and
    # a larger former needs fewer turns.
    text = TURNS.replace("N = ", "R = [from 15 to 25 step 5]\nN = ").replace(
        "radius 20 mm", "radius R mm") + "SOLVE SELF(C) = 10e-6 BY N\n"
    rows = ulvo.run(text).rows
    assert len(rows) == 3
    assert all(row[1] == pytest.approx(TARGET, rel=1e-11) for row in rows)
    assert rows[0][0] > rows[1][0] > rows[2][0]


def test_svg_rings_each_solution(ulvo_binary):
    text = TURNS.replace("N = ", "R = [from 15 to 25 step 5]\nN = ").replace(
        "radius 20 mm", "radius R mm") + "SOLVE SELF(C) = 10e-6 BY N\n"
    status, out, err = run_program(ulvo_binary, text, "-svg")
    assert status == 0, err
    assert "SOLVE by N (ringed) against range on line 1" in out
    assert out.count('class="solution"') == 3
