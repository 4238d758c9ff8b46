"""Coupling of two small RF solenoids against the gap between them.

One ulvo.run sweeps the gap (a range in the input), and the rows go straight
into matplotlib; the chart is saved as a PNG.

Run from the source tree, with the module built (make python):

    PYTHONPATH=build/python /usr/bin/python3 examples/python/coupling_vs_gap.py [out.png]
"""

import sys

import ulvo

INPUT = """
GAP = [from 1 to 40 step 1]          ; millimetres between the windings
L1 { radius 6 mm  height1 0  height2 12 mm  turns 15  conductor 0.4 mm }
L2 { radius 6 mm  height1 12 + GAP mm  height2 24 + GAP mm  turns 15  conductor 0.4 mm }
SHOW GAP heading "gap mm"
SHOW COUPLING(L1, L2) heading "k"
"""


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "coupling_vs_gap.png"
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        print("coupling_vs_gap.py: matplotlib is not installed (Debian: "
              "python3-matplotlib); no chart drawn")
        return
    result = ulvo.run(INPUT)
    table = result.to_numpy()
    gap, k = table[:, 0], table[:, 1]

    figure, axes = plt.subplots(figsize=(7, 4.5))
    axes.plot(gap, k, "o-", markersize=3)
    axes.set_xlabel("gap between the windings (mm)")
    axes.set_ylabel("coupling coefficient k")
    axes.set_yscale("log")
    axes.set_title("Two 15-turn solenoids of 6 mm radius on one axis")
    axes.grid(True, which="both", alpha=0.3)
    figure.tight_layout()
    figure.savefig(out, dpi=100)
    print(f"{len(gap)} gaps, k from {k[0]:.4f} to {k[-1]:.5f}; chart in {out}")


if __name__ == "__main__":
    main()
