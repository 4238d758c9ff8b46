"""ulvo.run against the program's -json output: the same doubles to the bit,
the same error messages, and the rows before an error."""

import math

import numpy as np
import pytest

import ulvo
from conftest import CASES, EXAMPLES, json_document, run_program, same_doubles

KEYWORDS_OF_OPTION = {
    "-exact": ("exact", True),
    "-heading": ("heading", False),
    "-L": ("self_columns", False),
    "-M": ("mutual_columns", False),
    "-all": ("all", True),
}
FORMAT_OPTIONS = {"-csv", "-ssv", "-html"}


def check_agreement(binary, text, options):
    """ulvo.run with the keywords of the options gives what the program's
    -json run with the options writes: the same columns, and the same doubles
    in every row (or field point), or the same error after the same rows."""
    keywords = dict(KEYWORDS_OF_OPTION[o] for o in options)
    status, out, err = run_program(binary, text, "-json", *options)
    document = json_document(out)
    try:
        result = ulvo.run(text, **keywords)
    except ulvo.Error as error:
        assert status == 1
        assert err == "ERROR: " + str(error) + ("\n" if err.endswith("\n") else "")
        written = document["rows"] if document else []
        assert len(error.rows) == len(written)
        assert all(same_doubles(mine, theirs) for mine, theirs in zip(error.rows, written))
        return
    assert status == 0, err
    if result.kind == "field":
        for name in ("r", "z"):
            assert same_doubles(list(getattr(result, name)), document[name])
        for name in ("Br", "Bz"):
            mine = getattr(result, name)
            assert len(mine) == len(document[name])
            assert all(same_doubles(list(a), b) for a, b in zip(mine, document[name]))
        return
    # -json describes the columns whatever -heading says.
    described = [(c["heading"], c["quantity"] == "inductance") for c in document["columns"]]
    assert [tuple(c) for c in result.columns] == ([] if "-heading" in options else described)
    assert len(result.rows) == len(document["rows"])
    assert all(same_doubles(mine, theirs) for mine, theirs in zip(result.rows, document["rows"]))


def example_inputs():
    return sorted(p for p in EXAMPLES.glob("*.in"))


@pytest.mark.parametrize("path", example_inputs(), ids=lambda p: p.name)
def test_every_example_agrees_with_the_program(ulvo_binary, path):
    check_agreement(ulvo_binary, path.read_text(), [])


def golden_cases():
    cases = []
    for path in sorted(CASES.glob("*.in")):
        args_file = path.with_suffix(".args")
        options = args_file.read_text().split() if args_file.exists() else []
        options = [o for o in options if o not in FORMAT_OPTIONS]
        if all(o in KEYWORDS_OF_OPTION for o in options):
            cases.append(pytest.param(path, options, id=path.stem))
    return cases


@pytest.mark.parametrize("path,options", golden_cases())
def test_every_golden_case_agrees_with_the_program(ulvo_binary, path, options):
    # Inputs are bytes as stored; the module takes text, so the few that are
    # not UTF-8 are left to the program's own tests.
    try:
        text = path.read_bytes().decode("utf-8")
    except UnicodeDecodeError:
        pytest.skip("input is not UTF-8 text")
    check_agreement(ulvo_binary, text, options)


SOLENOID = "C { radius 50 mm  height1 0  height2 100 mm  turns %s  conductor 0.5 mm }\n"
PAIR = SOLENOID % 40 + "D { radius1 60 mm radius2 120 mm height 20 mm turns 5 conductor 1 mm }\n"

# Every run mode, every option, sweeps, optimisation and S-dependent windings.
MODES = [
    ("default columns", PAIR, []),
    ("-L", PAIR, ["-L"]),
    ("-M", PAIR, ["-M"]),
    ("-L -M -all", "X = 3\nY = [from 1 to 2 step 1]\n" + PAIR, ["-L", "-M", "-all"]),
    ("-heading", PAIR, ["-heading"]),
    ("sweep", SOLENOID % "[from 10 to 50 step 10]", []),
    ("two ranges", "R = [from 40 to 60 step 10]\n"
     "C { radius R mm height1 0 height2 [from 50 to 100 step 50] mm turns 20 conductor 1 mm }\n", []),
    ("show", PAIR + "SHOW SELF(C) AS L WITH INDUCTANCE\nSHOW COUPLING(C, D) AS k FORMAT \"6.4\"\n"
     "SHOW LENGTH(C) AS len FORMAT \"9.6 m\"\n", []),
    ("maximise", "N = [from 2 to 12 step 2]\n" + SOLENOID % 40 +
     "D { radius 70 mm height1 -10 mm height2 N mm turns N conductor 1 mm }\nMAXIMISE COUPLING(C, D)\n", []),
    ("minimise", SOLENOID % "[from 10 to 30 step 10]" + "MINIMISE SELF(C)\n", []),
    ("S-dependent radius and current",
     "C { radius (50 + 20 * S) mm height1 0 height2 80 mm turns 30 conductor 0.5 mm current 1 - S / 2 }\n"
     "D { radius 40 mm height 100 mm turns 10 conductor 1 mm }\n", []),
    ("nan in a cell", SOLENOID % 40 + "SHOW SQRT(0 - 1) AS bad\n", []),
    ("profile", PAIR + "PROFILE D FROM C\n", []),
    ("profile without heading", PAIR + "PROFILE D FROM C\n", ["-heading"]),
    ("row check failure", "C { radius 0.1 height 0 turns 3 - [from 1 to 5 step 1] conductor 1 mm }\n",
     ["-L", "-M"]),
    ("syntax error", PAIR + "SHOW SELF(C AS x\n", []),
    ("-exact", PAIR, ["-exact"]),
    ("-exact sweep", SOLENOID % "[from 10 to 50 step 10]", ["-exact"]),
    ("-exact S-dependent", "C { radius (50 + 20 * S) mm height1 0 height2 80 mm turns 30 "
     "conductor 0.5 mm current 1 - S / 2 }\nD { radius 40 mm height 100 mm turns 10 conductor 1 mm }\n",
     ["-exact"]),
    ("-exact maximise", "N = [from 2 to 12 step 2]\n" + SOLENOID % 40 +
     "D { radius 70 mm height1 -10 mm height2 N mm turns N conductor 1 mm }\nMAXIMISE COUPLING(C, D)\n",
     ["-exact"]),
    ("-exact profile", PAIR + "PROFILE D FROM C\n", ["-exact"]),
    ("-exact -L", PAIR + "SHOW QUALITY(C, 1000000) AS Q\n", ["-exact", "-L"]),
]


@pytest.mark.parametrize("name,text,options", MODES, ids=[m[0] for m in MODES])
def test_each_run_mode_agrees_with_the_program(ulvo_binary, name, text, options):
    check_agreement(ulvo_binary, text, options)


def test_rows_are_floats_and_to_numpy_is_the_same_table():
    result = ulvo.run("N = [from 10 to 30 step 10]\n" + SOLENOID % "N" +
                      "SHOW N AS \"n\"\nSHOW SELF(C) AS L WITH INDUCTANCE\n"
                      "SHOW RESISTANCE(C) AS R\nSHOW SQRT(0 - 1) AS bad\n")
    assert result.kind == "results"
    assert [c.heading for c in result.columns] == ["n", "L", "R", "BAD"]
    assert [c.inductance for c in result.columns] == [False, True, False, False]
    assert all(type(v) is float for row in result.rows for v in row)
    assert [row[0] for row in result.rows] == [10.0, 20.0, 30.0]
    assert all(math.isnan(row[3]) for row in result.rows)
    table = result.to_numpy()
    assert table.shape == (3, 4) and table.dtype == np.float64
    np.testing.assert_array_equal(table, np.array(result.rows))


def test_a_sweep_without_combinations_has_columns_and_no_rows():
    for heading in (True, False):
        result = ulvo.run(SOLENOID % "[from 5 to 1 step 1]", heading=heading)
        assert result.rows == ()
        assert len(result.columns) == (3 if heading else 0)
        assert result.to_numpy().shape == (0, 3)


def test_profile_rows_are_turns_and_henries():
    result = ulvo.run(PAIR + "PROFILE D FROM C\n")
    assert result.kind == "profile"
    assert result.columns == (ulvo.Column("turn", False), ulvo.Column("dV", True),
                              ulvo.Column("V", True))
    turns = [row[0] for row in result.rows]
    assert turns == [1.0, 2.0, 3.0, 4.0, 5.0]
    # V is the running total of dV.
    total = 0.0
    for _, dv, v in result.rows:
        total += dv
        assert v == total


def test_field_run_returns_the_grid_of_the_rings_field():
    text = SOLENOID % 5 + "FIELD C OVER 0.1, -0.05, 0.15\n"
    result = ulvo.run(text)
    assert result.kind == "field"
    assert result.rows == () and result.columns == ()
    assert result.r.shape == (50,) and result.z.shape == (50,)
    assert result.Br.shape == (50, 50) and result.Bz.shape == (50, 50)
    # The grid starts on the lower bounds, steps evenly and stops one step
    # short of the upper ones.
    assert result.r[0] == 0.0 and result.z[0] == -0.05
    np.testing.assert_allclose(np.diff(result.r), 0.1 / 50)
    np.testing.assert_allclose(np.diff(result.z), 0.2 / 50)
    # On the axis, the field of five loops of 50 mm at the middles of the
    # five turns: mu0 a^2 / (2 (a^2 + dz^2)^(3/2)) each, per ampere.
    mu0, a = 1.25663706212e-6, 0.05
    heights = (np.arange(5) + 0.5) / 5 * 0.1
    dz = result.z[:, None] - heights[None, :]
    axis = (mu0 * a * a / (2 * (a * a + dz * dz) ** 1.5)).sum(axis=1)
    np.testing.assert_allclose(result.Bz[0], axis, rtol=1e-12)
    assert (result.Br[0] == 0).all()
    # Off the wires the field is finite everywhere.
    on_wire = np.isclose(result.r[:, None], a) & np.isclose(result.z[None, :], heights[:, None]).any(axis=0)
    assert np.isfinite(result.Bz[~on_wire]).all()
    assert ulvo.run(SOLENOID % 40).r is None


def test_exact_field_keywords_are_keyword_only():
    with pytest.raises(TypeError):
        ulvo.run(PAIR, True)


@pytest.mark.parametrize("text", [b"C { }", 12, None])
def test_run_takes_only_text(text):
    with pytest.raises(TypeError):
        ulvo.run(text)


def test_errors_carry_the_message_and_the_rows_before_them():
    with pytest.raises(ulvo.Error) as caught:
        ulvo.run("C1 { radius 0.1 height 0 turns 3 - [from 1 to 5 step 1] conductor 1 mm }\n",
                 self_columns=False, mutual_columns=False)
    assert str(caught.value) == "C1 cannot have zero turns"
    assert caught.value.rows == ((2.0,), (1.0,))
    with pytest.raises(ulvo.Error) as caught:
        ulvo.run("C1 { radius 0.1 height 0 turns 3 conductor 1 mm }\nfoo bar\n")
    assert str(caught.value) == "input file, line 2: unrecognised statement"
    assert caught.value.rows == ()
    assert isinstance(caught.value, Exception)
