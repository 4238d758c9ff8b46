"""ulvo.loop_mutual over numpy arrays: element by element the scalar kernel,
shapes as numpy broadcasting gives them, and values near Maxwell's formula."""

import numpy as np
import pytest

import ulvo

MU0 = 4e-7 * np.pi


def maxwell(a, b, d):
    """Maxwell's mutual inductance of coaxial circles (1873), with the
    complete elliptic integrals of scipy (parameter m = k^2)."""
    special = pytest.importorskip("scipy.special")
    m = 4 * a * b / ((a + b) ** 2 + d ** 2)
    k = np.sqrt(m)
    return MU0 * np.sqrt(a * b) * ((2 / k - k) * special.ellipk(m) - 2 / k * special.ellipe(m))


def test_arrays_give_the_scalar_calls_element_by_element():
    rng = np.random.default_rng(17)
    a = rng.uniform(0.01, 0.5, 200)
    b = rng.uniform(0.01, 0.5, 200)
    d = rng.uniform(-0.3, 0.3, 200)
    w = rng.uniform(1e-4, 1e-2, 200)
    b[:5] = a[:5]
    d[:5] = 0.0  # coincident loops: the self inductance of a loop of wire
    values = ulvo.loop_mutual(a, b, d, w)
    assert values.shape == (200,) and values.dtype == np.float64
    for i in range(200):
        assert values[i] == ulvo.loop_mutual(float(a[i]), float(b[i]), float(d[i]), float(w[i]))


@pytest.mark.parametrize("shapes,expected", [
    (((), (), (), ()), None),
    (((3,), (), (), ()), (3,)),
    (((3, 1), (4,), (), ()), (3, 4)),
    (((2, 1, 1), (1, 5, 1), (1, 1, 6), (6,)), (2, 5, 6)),
    (((0,), (), (), ()), (0,)),
])
def test_shapes_broadcast(shapes, expected):
    values = (0.1, 0.15, 0.2, 0.25)
    args = [np.full(shape, v) if shape else v for v, shape in zip(values, shapes)]
    result = ulvo.loop_mutual(*args)
    if expected is None:
        assert type(result) is float
    else:
        assert result.shape == expected
        if result.size:
            assert (result == ulvo.loop_mutual(0.1, 0.15, 0.2, 0.25)).all()


def test_shapes_that_do_not_broadcast_are_refused():
    with pytest.raises(ValueError):
        ulvo.loop_mutual(np.zeros(3), np.zeros(4), 0.1, 0.001)


def test_lists_ints_and_strided_views_are_numbers_too():
    grid = np.linspace(0.01, 0.2, 12).reshape(3, 4)
    view = grid[:, ::2]
    assert (ulvo.loop_mutual(view, 0.1, 0.05, 0.001) ==
            ulvo.loop_mutual(np.ascontiguousarray(view), 0.1, 0.05, 0.001)).all()
    assert (ulvo.loop_mutual([1, 2], 1, 1, 1) ==
            ulvo.loop_mutual(np.array([1.0, 2.0]), 1.0, 1.0, 1.0)).all()


@pytest.mark.parametrize("bad", ["0.1", ["0.1"], None, {"a": 1}, np.array([1j])])
def test_other_arguments_are_type_errors(bad):
    with pytest.raises(TypeError):
        ulvo.loop_mutual(bad, 0.1, 0.1, 0.001)


def test_separated_loops_follow_maxwells_formula():
    a = np.array([0.1, 0.1, 0.1, 0.05, 0.3, 0.1])
    b = np.array([0.1, 0.12, 0.2, 0.5, 0.31, 0.1])
    d = np.array([0.01, 0.05, 0.1, 0.0, 0.002, 1.0])
    # The kernel reads the classical factor from tables to a few parts in
    # a thousand, with the filament model's magnetic constant.
    np.testing.assert_allclose(ulvo.loop_mutual(a, b, d, 0.001), maxwell(a, b, d), rtol=5e-3)


def test_w_only_matters_for_coincident_loops():
    assert ulvo.loop_mutual(0.1, 0.2, 0.05, 0.001) == ulvo.loop_mutual(0.1, 0.2, 0.05, 0.002)
    thin, thick = ulvo.loop_mutual(0.1, 0.1, 0.0, [0.0005, 0.002])
    # A loop of wire: mu0 a (ln(8a/w) - 7/4) (Rosa, 1908).
    assert thin == pytest.approx(1.25663706e-06 * 0.1 * (np.log(8 * 0.1 / 0.0005) - 1.75), rel=1e-12)
    assert thick < thin


def test_loop_mutual_exact_is_maxwells_formula_to_the_last_digits():
    rng = np.random.default_rng(12)
    a = rng.uniform(0.01, 0.5, 500)
    b = rng.uniform(0.01, 0.5, 500)
    d = rng.uniform(-0.5, 0.5, 500)
    exact = ulvo.loop_mutual_exact(a, b, d)
    # scipy's elliptic integrals with the CODATA 2018 magnetic constant; the
    # bracket of that form cancels for loops far apart, which costs it a few
    # digits there, so the agreement asked is 1e-10, not the kernel's 1e-15.
    np.testing.assert_allclose(exact, maxwell(a, b, d) / MU0 * 1.25663706212e-6, rtol=1e-10)
    assert (exact == ulvo.loop_mutual_exact(b, a, -d)).all()
    assert [ulvo.loop_mutual_exact(float(x), float(y), float(z))
            for x, y, z in zip(a[:20], b[:20], d[:20])] == list(exact[:20])
    assert ulvo.loop_mutual_exact(0.1, 0.1, 0.0) == np.inf
    assert ulvo.loop_mutual_exact(np.zeros((2, 1)) + 0.1, [0.2, 0.3], 0.05).shape == (2, 2)
