"""The closed-form field of a loop and of a coil's rings, against the
textbook fields on the axis and against a sum of loops written here."""

import numpy as np
import pytest

import ulvo

MU0 = 1.25663706212e-6  # CODATA 2018, as the closed-form field uses


def test_loop_field_on_the_axis_is_the_textbook_field():
    a = 0.1
    dz = np.linspace(-0.3, 0.3, 13)
    br, bz, a_phi = ulvo.loop_field(a, 0.0, dz)
    # B = mu0 a^2 / (2 (a^2 + z^2)^(3/2)) on the axis, and nothing else there.
    np.testing.assert_allclose(bz, MU0 * a * a / (2 * (a * a + dz * dz) ** 1.5), rtol=1e-13)
    assert (br == 0).all() and (a_phi == 0).all()


def test_loop_field_is_odd_and_even_in_dz_and_broadcasts():
    r = np.array([[0.02], [0.08], [0.15]])
    dz = np.array([0.01, 0.05, 0.2, 1.0])
    up = ulvo.loop_field(0.1, r, dz)
    down = ulvo.loop_field(0.1, r, -dz)
    assert all(part.shape == (3, 4) for part in up)
    np.testing.assert_array_equal(up[0], -down[0])  # Br changes sign
    np.testing.assert_array_equal(up[1], down[1])
    assert type(ulvo.loop_field(0.1, 0.05, 0.02)[0]) is float


def test_coil_field_is_the_sum_of_its_turns():
    coil = ulvo.Coil(0.05, 0.05, 0.0, 0.1, 20, 0.0005)
    r, z = np.meshgrid(np.linspace(0, 0.12, 7), np.linspace(-0.05, 0.15, 9))
    br, bz, flux = ulvo.coil_field(coil, r, z)
    # One loop per turn, at the middle of its turn along the winding.
    heights = (np.arange(20) + 0.5) / 20 * 0.1
    parts = [ulvo.loop_field(0.05, r, z - h) for h in heights]
    np.testing.assert_allclose(br, sum(p[0] for p in parts), rtol=1e-12, atol=1e-18)
    np.testing.assert_allclose(bz, sum(p[1] for p in parts), rtol=1e-12)
    np.testing.assert_allclose(flux, sum(r * p[2] for p in parts), rtol=1e-12, atol=1e-20)


def test_a_long_solenoid_has_the_field_of_a_current_sheet_inside():
    turns, length, radius = 1000, 0.1, 0.05
    coil = ulvo.Coil(radius, radius, 0.0, length, turns, 0.00004)
    _, bz, _ = ulvo.coil_field(coil, 0.0, length / 2)
    # mu0 n I cos(theta) at the middle of a finite sheet of n turns per metre.
    half = length / 2
    sheet = MU0 * turns / length * half / np.hypot(half, radius)
    assert bz == pytest.approx(sheet, rel=1e-4)


def test_coil_field_refuses_what_the_rings_refuse():
    with pytest.raises(ulvo.Error, match="turns"):
        ulvo.coil_field(ulvo.Coil(0.05, 0.05, 0, 0.1, 0, 0.001), 0.0, 0.0)
    with pytest.raises(TypeError):
        ulvo.coil_field(ulvo.Coil(0.05, 0.05, 0, 0.1, 5, 0.001), "0", 0.0)
