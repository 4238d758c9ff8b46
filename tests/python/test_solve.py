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


# The helpers of LENGTH, BZ, BR and SOLVE: the same doubles as the SHOW they
# stand for, and values worked out by hand.
FORMER = ulvo.Coil("20 mm", "20 mm", 0, "40 mm", 19, "0.5 mm")
FORMER_TEXT = "A { radius 20 mm height1 0 height2 40 mm turns 19 conductor 0.5 mm }\n"


def shown(text):
    return ulvo.run(text).rows[0][0]


def test_length_is_lengths_value_and_the_turns_circumference():
    assert ulvo.length(FORMER) == shown(FORMER_TEXT + "SHOW LENGTH(A) AS W\n")
    assert ulvo.length(FORMER) == pytest.approx(19 * 2 * math.pi * 0.02, rel=1e-3)


@pytest.mark.parametrize("exact", [False, True])
def test_bz_and_br_are_the_functions_values(exact):
    for r, z in ((0, 0.02), (0.01, 0.001), (0.03, -0.01)):
        for function, helper in (("BZ", ulvo.bz), ("BR", ulvo.br)):
            text = FORMER_TEXT + f"SHOW {function}(A, {r!r}, {z!r}) AS B\n"
            assert helper(FORMER, r, z, exact=exact) == ulvo.run(text, exact=exact).rows[0][0]


def test_bz_at_the_centre_is_the_finite_solenoids():
    # mu0 N I / sqrt(l^2 + d^2) at the middle of a current sheet of length l
    # and diameter d.
    expected = 4e-7 * math.pi * 19 / math.hypot(0.04, 0.04)
    assert ulvo.bz(FORMER, 0, 0.02) == pytest.approx(expected, rel=2e-3)


@pytest.mark.parametrize("parameter, start, end, step, coil_text", [
    ("turns", 5, 60, 1, FORMER_TEXT.replace("turns 19", "turns X")),
    ("radius", 0.01, 0.05, 0.001, FORMER_TEXT.replace("radius 20 mm", "radius X")),
])
def test_solve_is_solves_row(parameter, start, end, step, coil_text):
    solved = ulvo.solve(FORMER, parameter, "SELF", 10e-6, start, end, step)
    text = (f"X = [from {start} to {end} step {step}]\n{coil_text}"
            "SOLVE SELF(A) = 10e-6 BY X\nSHOW X AS X\nSHOW SELF(A) AS L\n")
    row = ulvo.run(text).rows[0]
    assert solved == row[0]
    assert row[1] == pytest.approx(TARGET, rel=1e-11)


def test_solve_without_a_crossing_is_nan_and_its_arguments_are_checked():
    assert math.isnan(ulvo.solve(FORMER, "turns", "SELF", 1e-3, 5, 60, 1))
    with pytest.raises(ValueError, match="parameter"):
        ulvo.solve(FORMER, "turn", "SELF", 1e-5, 5, 60, 1)
    with pytest.raises(ValueError, match="quantity"):
        ulvo.solve(FORMER, "turns", "MUTUAL", 1e-5, 5, 60, 1)
