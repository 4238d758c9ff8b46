"""Coil(..., name=...): the coil is written under the user's name, so the
program's messages name it; the values are those of the unnamed coil."""

import pytest

import ulvo


def coil(radius, name=None, turns=19):
    return ulvo.Coil(radius, radius, 0, "40 mm", turns, "0.5 mm", name=name)


def test_a_message_names_the_users_coil():
    with pytest.raises(ulvo.Error, match="^PRIMARY cannot have zero turns"):
        ulvo.self_inductance(coil("20 mm", "primary", turns=0))
    with pytest.raises(ulvo.Error, match="^A cannot have zero turns"):
        ulvo.self_inductance(coil("20 mm", turns=0))


@pytest.mark.parametrize("names", [("PRIMARY", "SECONDARY"), ("B", "A"), ("B", None), (None, "A")])
def test_names_change_no_value(names):
    if names in (("B", None), (None, "A")):
        # The other coil keeps the helper's own name, which is now taken.
        with pytest.raises(ValueError, match="cannot both be called"):
            ulvo.mutual_inductance(coil("20 mm", names[0]), coil("30 mm", names[1]))
        return
    a, b = coil("20 mm", names[0]), coil("30 mm", names[1])
    assert ulvo.mutual_inductance(a, b) == ulvo.mutual_inductance(coil("20 mm"), coil("30 mm"))
    assert ulvo.solve(a, "turns", "SELF", 10e-6, 5, 60, 1) == ulvo.solve(
        coil("20 mm"), "turns", "SELF", 10e-6, 5, 60, 1)


def test_the_name_is_checked_and_shown():
    with pytest.raises(ValueError, match="Coil name"):
        coil("20 mm", "2nd")
    with pytest.raises(TypeError, match="Coil name"):
        coil("20 mm", 7)
    named = coil("20 mm", "primary")
    assert named.name == "primary"
    assert repr(named).endswith(", name='primary')")
    # statement() writes the name it is given.
    assert named.statement("X").startswith("X {")
