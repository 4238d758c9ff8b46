"""The coil helpers give what the same question written in the language
gives ulvo.run, to the bit; their arguments are checked."""

import math

import pytest

import ulvo

SOLENOID = ulvo.Coil(0.05, 0.05, 0.0, 0.1, 100, 0.0005)
SOLENOID_TEXT = "A { radius 0.05 height1 0 height2 0.1 turns 100 conductor 0.0005 }\n"
SPIRAL = ulvo.Coil("80 mm", "200 mm", 0, 0, 10, "3 mm")
SPIRAL_TEXT = "B { radius1 80 mm radius2 200 mm height 0 turns 10 conductor 3 mm }\n"
# A conical winding whose radius and current follow S, given as texts.
CONE = ulvo.Coil("0.03 + 0.02 * S", "0.03 + 0.02 * S", "10 mm", "60 mm", 25, "0.4 mm",
                 current="1 - S / 2")
CONE_TEXT = ("C { radius 0.03 + 0.02 * S height1 10 mm height2 60 mm turns 25 "
             "conductor 0.4 mm current 1 - S / 2 }\n")


def shown(text, expression):
    return ulvo.run(text + "SHOW " + expression + " AS X\n").rows[0][0]


def test_self_inductance_is_selfs_value():
    assert ulvo.self_inductance(SOLENOID) == shown(SOLENOID_TEXT, "SELF(A)")
    assert ulvo.self_inductance(SPIRAL) == shown(SPIRAL_TEXT, "SELF(B)")
    assert ulvo.self_inductance(CONE) == shown(CONE_TEXT, "SELF(C)")


def test_pair_quantities_are_mutual_and_coupling():
    pair = SOLENOID_TEXT + SPIRAL_TEXT
    assert ulvo.mutual_inductance(SOLENOID, SPIRAL) == shown(pair, "MUTUAL(A, B)")
    assert ulvo.coupling(SOLENOID, SPIRAL) == shown(pair, "COUPLING(A, B)")
    cone_pair = SOLENOID_TEXT + CONE_TEXT.replace("C {", "B {", 1)
    assert ulvo.mutual_inductance(SOLENOID, CONE) == shown(cone_pair, "MUTUAL(A, B)")


def test_exact_helpers_are_the_exact_run():
    def exact_shown(text, expression):
        return ulvo.run(text + "SHOW " + expression + " AS X\n", exact=True).rows[0][0]

    assert ulvo.self_inductance(SOLENOID, exact=True) == exact_shown(SOLENOID_TEXT, "SELF(A)")
    assert ulvo.self_inductance(CONE, exact=True) == exact_shown(CONE_TEXT, "SELF(C)")
    pair = SOLENOID_TEXT + SPIRAL_TEXT
    assert ulvo.mutual_inductance(SOLENOID, SPIRAL, exact=True) == exact_shown(pair, "MUTUAL(A, B)")
    assert ulvo.coupling(SOLENOID, SPIRAL, exact=True) == exact_shown(pair, "COUPLING(A, B)")
    # The eddy-current solve of -exact takes the spiral (the close-wound
    # solenoid's touching turns it refuses); a build without it refuses both.
    spiral = "AMBIENT 25\n" + SPIRAL_TEXT
    if ulvo.has_eddy_solve:
        assert ulvo.quality(SPIRAL, 1e6, exact=True) == exact_shown(spiral, "QUALITY(B, 1000000)")
        assert (ulvo.ac_resistance(SPIRAL, 1e6, exact=True) ==
                exact_shown(spiral, "ACRESISTANCE(B, 1000000)"))
        assert (ulvo.ac_inductance(SPIRAL, 1e6, exact=True) ==
                exact_shown(spiral, "ACINDUCTANCE(B, 1000000)"))
        with pytest.raises(ulvo.Error, match="^QUALITY of A: the eddy-current solve needs turns"):
            ulvo.quality(SOLENOID, 1e6, exact=True)
    else:
        with pytest.raises(ulvo.Error, match="^ACINDUCTANCE of A: -exact computes it by the "
                                             "eddy-current solve, which this program was built "
                                             "without"):
            ulvo.ac_inductance(SPIRAL, 1e6, exact=True)
    # The two calculations are different models of the same coil.
    assert ulvo.self_inductance(SOLENOID, exact=True) != ulvo.self_inductance(SOLENOID)
    assert ulvo.self_inductance(SOLENOID, exact=True) == pytest.approx(
        ulvo.self_inductance(SOLENOID), rel=0.02)


def test_a_stated_winding_is_written_and_counts_under_exact():
    right = ulvo.Coil(0.025, 0.025, 0, 0.02, 10, 0.0005, sense="right")
    turned = ulvo.Coil(0.025, 0.025, 0.025, 0.045, 10, 0.0005, start=180)
    pair = ("A { radius 0.025 height1 0 height2 0.02 turns 10 conductor 0.0005 sense right }\n"
            "B { radius 0.025 height1 0.025 height2 0.045 turns 10 conductor 0.0005 start 180 }\n")
    exact = ulvo.mutual_inductance(right, turned, exact=True)
    assert exact == ulvo.run(pair + "SHOW MUTUAL(A, B) AS X\n", exact=True).rows[0][0]
    # The paths of the two windings, from the two start angles 180 degrees
    # apart (1442.213380 nH, a 2-D Gauss-Legendre path integral).
    assert exact == pytest.approx(1442.213380e-9, rel=1e-8)
    assert right.sense == "right" and turned.start == 180
    with pytest.raises(ValueError):
        ulvo.Coil(0.025, 0.025, 0, 0.02, 10, 0.0005, sense="up")


def test_resistance_at_an_ambient_temperature():
    assert ulvo.resistance(SOLENOID) == shown("AMBIENT 25\n" + SOLENOID_TEXT, "RESISTANCE(A)")
    hot = ulvo.resistance(SOLENOID, ambient=100)
    assert hot == shown("AMBIENT 100\n" + SOLENOID_TEXT, "RESISTANCE(A)")
    assert hot > ulvo.resistance(SOLENOID)


def test_numbers_reach_the_calculation_unrounded():
    # 0.1 + 0.2 has no short decimal form; the coil must see that very double.
    radius = 0.1 + 0.2
    coil = ulvo.Coil(radius, radius, 0, 0.05, 7, 0.001)
    text = "A { radius 0.30000000000000004 height1 0 height2 0.05 turns 7 conductor 0.001 }\n"
    assert ulvo.self_inductance(coil) == shown(text, "SELF(A)")


def test_a_long_solenoid_is_near_wheelers_formula():
    # Wheeler (1928): L = r^2 N^2 / (9 r + 10 l) microhenries, r and l in
    # inches, within about 1% for l > 0.8 r.
    r, length, n = 0.05 / 0.0254, 0.1 / 0.0254, 100
    wheeler = r * r * n * n / (9 * r + 10 * length) * 1e-6
    assert ulvo.self_inductance(SOLENOID) == pytest.approx(wheeler, rel=0.01)


def test_coil_keeps_its_values():
    assert CONE.radius1 == "0.03 + 0.02 * S" and CONE.turns == 25
    assert SOLENOID.current is None
    assert "A {\nradius 0.05\n" in SOLENOID.statement("A")
    assert repr(SOLENOID).startswith("ulvo.Coil(radius1=0.05, radius2=0.05,")


@pytest.mark.parametrize("text,message", [
    ("0.1 turns 5", "Coil radius1: unexpected text after the value: turns 5"),
    ("0.1 +", "Coil radius1: not a valid expression"),
    ("[from 1 to 2 step 1]", "Coil radius1: a value here cannot be a range"),
    ("X", "Coil radius1: undefined symbol [X]"),
    ("0.1\nSHOW 1 AS Y", "Coil radius1: a value is one line of text"),
    ("0.1 } B {", "Coil radius1: unexpected text after the value: } B {"),
    # ";" opens a comment, which would hide the rest of the line it is put in.
    ("0.1 ; x", "Coil radius1: unexpected text after the value: ; x"),
    ("0.1;", "Coil radius1: unexpected text after the value: ;"),
])
def test_a_value_text_is_one_whole_expression(text, message):
    with pytest.raises(ulvo.Error) as caught:
        ulvo.Coil(text, 0.1, 0, 0.1, 10, 0.001)
    assert str(caught.value) == message


# A text that does not follow S is one number, which must be finite as a
# float must be (turns "1/0" would make SELF infinite); S, the place along
# a winding, is a coil's to follow, never a frequency's or a point's.
@pytest.mark.parametrize("call,message", [
    (lambda: ulvo.Coil(0.1, 0.1, 0, 0, "1/0", 0.001), "Coil turns: 1/0 is not a finite number"),
    (lambda: ulvo.Coil("2 / 0 mm", 0.1, 0, 0, 5, 0.001),
     "Coil radius1: 2 / 0 mm is not a finite number"),
    (lambda: ulvo.Coil(0.1, 0.1, 0, 0, 5, "0/0"), "Coil conductor: 0/0 is not a finite number"),
    (lambda: ulvo.quality(SOLENOID, "1/0"), "frequency: 1/0 is not a finite number"),
    (lambda: ulvo.quality(SOLENOID, "S"),
     "frequency: S is the place along a winding; it has no value here"),
    (lambda: ulvo.bz(SOLENOID, "0.01 * S", 0),
     "r: S is the place along a winding; it has no value here"),
    (lambda: ulvo.resistance(SOLENOID, ambient="20 + S"),
     "ambient: S is the place along a winding; it has no value here"),
])
def test_a_value_text_is_a_finite_number_or_a_coils_value_along_s(call, message):
    with pytest.raises(ulvo.Error) as caught:
        call()
    assert str(caught.value) == message


def test_checks_of_the_values_are_the_programs():
    with pytest.raises(ulvo.Error, match="^A cannot have zero turns$"):
        ulvo.self_inductance(ulvo.Coil(0.1, 0.1, 0, 0.1, 0, 0.001))
    with pytest.raises(ulvo.Error, match="^B cannot have negative conductor radius$"):
        ulvo.coupling(SOLENOID, ulvo.Coil(0.1, 0.1, 0, 0.1, 5, -0.001))
    with pytest.raises(ulvo.Error, match="requires single radius expression for S dependancy"):
        ulvo.self_inductance(ulvo.Coil("0.1 * S", "0.2 * S", 0, 0.1, 5, 0.001))


@pytest.mark.parametrize("bad", [None, True, [0.1], b"0.1", complex(1, 1)])
def test_values_that_are_no_numbers_or_texts_are_type_errors(bad):
    with pytest.raises(TypeError):
        ulvo.Coil(bad, 0.1, 0, 0.1, 10, 0.001)


def test_values_that_are_not_finite_are_value_errors():
    for bad in (math.inf, math.nan):
        with pytest.raises(ValueError):
            ulvo.Coil(0.1, 0.1, 0, bad, 10, 0.001)


def test_helpers_take_coils_only():
    with pytest.raises(TypeError):
        ulvo.self_inductance(0.1)
    with pytest.raises(TypeError):
        ulvo.mutual_inductance(SOLENOID, "B")
    with pytest.raises(TypeError):
        ulvo.resistance(SOLENOID, ambient=None)


def test_radio_frequency_helpers_are_acresistance_acinductance_and_quality():
    text = "AMBIENT 25\n" + SOLENOID_TEXT
    assert ulvo.ac_resistance(SOLENOID, 1e6) == shown(text, "ACRESISTANCE(A, 1000000)")
    assert ulvo.ac_inductance(SOLENOID, 1e6) == shown(text, "ACINDUCTANCE(A, 1000000)")
    assert ulvo.ac_inductance(SOLENOID, 0) == ulvo.self_inductance(SOLENOID)
    assert ulvo.quality(SOLENOID, "2 * 1000000") == shown(text, "QUALITY(A, 2000000)")
    assert ulvo.ac_resistance(SOLENOID, 0) == ulvo.resistance(SOLENOID)
    hot = "AMBIENT 80\n" + SOLENOID_TEXT
    assert ulvo.ac_resistance(SOLENOID, 5e5, ambient=80) == shown(hot, "ACRESISTANCE(A, 500000)")
    with pytest.raises(ulvo.Error, match="^frequency: "):
        ulvo.quality(SOLENOID, "1 +")
    with pytest.raises(ulvo.Error) as caught:
        ulvo.quality(SOLENOID, "1e6 ; x")
    assert str(caught.value) == "frequency: unexpected text after the value: ; x"


def test_self_resonance_helpers_are_resonance_capacitance_and_groundedresonance():
    if not ulvo.has_eddy_solve:  # Eigen 3 builds the self-resonance solve too
        with pytest.raises(ulvo.Error, match="^RESONANCE of A: this build has no "
                                             "self-resonance solve"):
            ulvo.resonance(SOLENOID)
        return
    for coil, text, name in ((SOLENOID, SOLENOID_TEXT, "A"), (SPIRAL, SPIRAL_TEXT, "B")):
        assert ulvo.resonance(coil) == shown(text, "RESONANCE(%s)" % name)
        assert ulvo.capacitance(coil) == shown(text, "CAPACITANCE(%s)" % name)
        assert ulvo.grounded_resonance(coil) == shown(text, "GROUNDEDRESONANCE(%s)" % name)
        assert (ulvo.grounded_resonance(coil, top=5e-12) ==
                shown(text, "GROUNDEDRESONANCE(%s, 5e-12)" % name))
    # The flat spiral's check values of the network model.
    assert ulvo.resonance(SPIRAL) == pytest.approx(11.0274523e6, rel=1e-7)
    assert ulvo.grounded_resonance(SPIRAL) == pytest.approx(8.1747804e6, rel=1e-7)
    assert ulvo.capacitance(SPIRAL) == pytest.approx(6.80378e-12, rel=1e-5)
    with pytest.raises(ulvo.Error) as caught:
        ulvo.grounded_resonance(SOLENOID, top="0-1e-12")
    assert str(caught.value) == "GROUNDEDRESONANCE of A: the top load is negative"
    with pytest.raises(ulvo.Error) as caught:
        ulvo.resonance(CONE)
    assert str(caught.value) == ("RESONANCE of A: the self-resonance needs one current all "
                                 "along the winding (its current depends on S)")


# Errors the program finds in the input a helper writes name the argument
# the offending line came from, never a line of that input.
@pytest.mark.parametrize("call,message", [
    (lambda: ulvo.self_inductance(ulvo.Coil("0.1 * S", "0.2 * S", 0, 0.1, 5, 0.001)),
     "coil: requires single radius expression for S dependancy"),
    (lambda: ulvo.self_inductance(ulvo.Coil(0.1, 0.1, 0, 0.1, "S", 0.001)),
     "coil: Not meaningful for turns to depend on S"),
    (lambda: ulvo.coupling(SOLENOID, ulvo.Coil(0.1, 0.1, 0, 0.1, 5, "0.001 * S")),
     "b: Quib was too lazy to code for non-uniform wire"),
    (lambda: ulvo.quality(ulvo.Coil(0.1, 0.1, 0, 0.1, "2 * S", 0.001), 1e6),
     "coil: Not meaningful for turns to depend on S"),
    (lambda: ulvo.coil_field(ulvo.Coil(0.1, 0.1, 0, 0.1, "S", 0.001), 0.0, 0.0),
     "coil: Not meaningful for turns to depend on S"),
])
def test_errors_in_a_helpers_input_name_its_argument(call, message):
    with pytest.raises(ulvo.Error) as caught:
        call()
    assert str(caught.value) == message


def test_a_coil_off_the_axis_is_written_and_needs_exact():
    # Two loops of radius 100 mm, 50 mm apart, the second 100 mm off the
    # axis: 43.73925981 nH (Neumann's double integral, issue 25).
    a = ulvo.Coil(0.1, 0.1, 0, 0, 1, 0.0005)
    b = ulvo.Coil(0.1, 0.1, 0.05, 0.05, 1, 0.0005, offset="100 mm", tilt=0, tilt_direction=90)
    assert "offset 100 mm\ntilt 0.0\ntilt_direction 90.0\n" in b.statement("B")
    assert ulvo.mutual_inductance(a, b, exact=True) == pytest.approx(4.373925981e-08, rel=1e-8)
    with pytest.raises(ulvo.Error, match="off the common axis.*needs -exact"):
        ulvo.mutual_inductance(a, b)
    assert b.offset == "100 mm" and b.tilt_direction == 90
    with pytest.raises(ulvo.Error, match="off the common axis"):
        ulvo.coil_field(b, 0.0, 0.0)
