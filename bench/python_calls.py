"""Time of many small calls from Python: 10,000 ulvo.self_inductance calls
of one uniform solenoid (each one a whole run: input written, read, checked
and computed), with the 300-filament calculation and with exact=True, and the
same number of ulvo.loop_mutual calls on scalars and once on an array.

    make python
    PYTHONPATH=build/python /usr/bin/python3 bench/python_calls.py
"""

import time

import numpy as np

import ulvo

CALLS = 10_000


def best_of(repeats, work):
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        work()
        times.append(time.perf_counter() - start)
    return min(times)


def main():
    solenoid = ulvo.Coil(0.05, 0.05, 0.0, 0.1, 100, 0.0005)

    def self_calls(exact=False):
        for _ in range(CALLS):
            ulvo.self_inductance(solenoid, exact=exact)

    def kernel_calls():
        for _ in range(CALLS):
            ulvo.loop_mutual(0.1, 0.12, 0.05, 0.001)

    radii = np.linspace(0.01, 0.2, CALLS)
    seconds = best_of(3, self_calls)
    print(f"{CALLS} self_inductance calls: {seconds:.3f} s ({seconds / CALLS * 1e6:.1f} us each)")
    seconds = best_of(3, lambda: self_calls(exact=True))
    print(f"{CALLS} self_inductance calls, exact=True: {seconds:.3f} s "
          f"({seconds / CALLS * 1e6:.1f} us each)")
    seconds = best_of(3, kernel_calls)
    print(f"{CALLS} scalar loop_mutual calls: {seconds:.3f} s")
    seconds = best_of(3, lambda: ulvo.loop_mutual(radii, 0.12, 0.05, 0.001))
    print(f"one loop_mutual call on {CALLS} elements: {seconds * 1e3:.3f} ms")


if __name__ == "__main__":
    main()
