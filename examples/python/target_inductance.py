"""How many turns make a 10 uH solenoid?

A single-layer solenoid of 10 mm radius and 30 mm winding length in
0.5 mm wire: scipy's brentq searches the turn count at which ulvo's SELF,
with the accurate calculations (-exact), is 10 uH, and the answer is
checked by running the same coil, written in ulvo's own language, with
ulvo.run.

Run from the source tree, with the module built (make python):

    PYTHONPATH=build/python /usr/bin/python3 examples/python/target_inductance.py
"""

import sys

import ulvo

try:
    from scipy.optimize import brentq
except ImportError:
    sys.exit("target_inductance.py needs scipy (Debian: python3-scipy)")

TARGET = 10e-6  # henries
RADIUS = 0.010  # metres
LENGTH = 0.030
WIRE_RADIUS = 0.00025


def solenoid(turns):
    return ulvo.Coil(RADIUS, RADIUS, 0.0, LENGTH, turns, WIRE_RADIUS)


def excess_inductance(turns):
    return ulvo.self_inductance(solenoid(turns), exact=True) - TARGET


def main():
    # SELF grows with the square of the turns: 1 turn is far too few, 500
    # far too many, and brentq needs a sign change between its bounds.
    turns = brentq(excess_inductance, 1.0, 500.0, xtol=1e-9)
    checked = ulvo.run(solenoid(turns).statement("L1") + "SHOW SELF(L1) AS L\n",
                       exact=True).rows[0][0]
    whole = round(turns)
    whole_self = ulvo.self_inductance(solenoid(whole), exact=True)
    print(f"turns for {TARGET * 1e6:g} uH: {turns:.4f}")
    print(f"SELF at that turn count, through ulvo.run: {checked * 1e6:.6f} uH")
    print(f"nearest whole count: {whole} turns, {whole_self * 1e6:.3f} uH")
    if abs(checked - TARGET) > 0.01 * TARGET:
        sys.exit("the turn count found does not give the target inductance")


if __name__ == "__main__":
    main()
