"""The kernels over numpy arrays refuse the arguments their documentation
rules out with ValueError, for plain floats and for any element of an
array, and pass NaN through as NaN."""

import math

import numpy as np
import pytest

import ulvo

COIL = ulvo.Coil(0.05, 0.05, 0.0, 0.1, 20, 0.0005)


@pytest.mark.parametrize("call,message", [
    (lambda: ulvo.loop_mutual(-0.1, 0.1, 0, 1e-3), "a must be positive (got -0.1)"),
    (lambda: ulvo.loop_mutual(0.1, 0.0, 0, 1e-3), "b must be positive (got 0.0)"),
    (lambda: ulvo.loop_mutual(0.1, 0.1, 0, 0.0), "w must be positive (got 0.0)"),
    (lambda: ulvo.loop_mutual(np.array([0.1, 0.2, -0.3]), 0.1, 0.05, 1e-3),
     "a must be positive (got -0.3)"),
    (lambda: ulvo.loop_mutual_exact(0.0, 0.1, 0), "a must be positive (got 0.0)"),
    (lambda: ulvo.loop_mutual_exact(0.1, [0.1, -2.0], 0), "b must be positive (got -2.0)"),
    (lambda: ulvo.loop_field(-0.1, 0.05, 0), "loop_radius must be positive (got -0.1)"),
    (lambda: ulvo.loop_field(0.0, 0.05, 0), "loop_radius must be positive (got 0.0)"),
    (lambda: ulvo.loop_field(0.1, -0.05, 0), "r must not be negative (got -0.05)"),
    (lambda: ulvo.coil_field(COIL, -0.01, 0), "r must not be negative (got -0.01)"),
    (lambda: ulvo.coil_field(COIL, np.array([[0.0, 0.01], [-1e-300, 0.02]]), 0.0),
     "r must not be negative (got -1e-300)"),
])
def test_arguments_outside_the_documented_range_are_value_errors(call, message):
    with pytest.raises(ValueError) as caught:
        call()
    assert str(caught.value) == message


def test_the_edges_of_the_ranges_are_allowed_and_nan_stays_nan():
    # On the axis the field of a loop is the textbook one, and r = -0.0 is
    # on the axis too.
    assert ulvo.loop_field(0.1, -0.0, 0.0)[1] == ulvo.loop_field(0.1, 0.0, 0.0)[1]
    assert ulvo.coil_field(COIL, 0.0, 0.05)[0] == 0.0
    assert math.isnan(ulvo.loop_mutual(math.nan, 0.1, 0.05, 1e-3))
    assert math.isnan(ulvo.loop_mutual_exact(0.1, math.nan, 0.05))
    assert all(math.isnan(part) for part in ulvo.loop_field(math.nan, 0.05, 0.0))
    values = ulvo.loop_mutual(np.array([0.1, math.nan]), 0.1, 0.05, 1e-3)
    assert values[0] == ulvo.loop_mutual(0.1, 0.1, 0.05, 1e-3) and math.isnan(values[1])
