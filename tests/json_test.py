#!/usr/bin/env python3
"""Whole runs with -json, read back with Python's json module: hostile
headings, full precision against the CSV's four decimals, the optimisation's
one row, the turn profile, and the field grid against the field of a single
loop on its axis."""
import json
import math
import subprocess
import sys

program = sys.argv[1]
failed = []


def check(condition, message):
    if not condition:
        failed.append(message)


def run(text, *options):
    result = subprocess.run([program, *options], input=text, capture_output=True, check=False)
    if result.returncode != 0:
        raise SystemExit("ulvo %s failed: %r" % (" ".join(options), result.stderr))
    return result.stdout


def run_json(text):
    raw = run(text, "-json")
    # The document is valid UTF-8 whatever the headings hold.
    return json.loads(raw.decode("utf-8"))


def as_latin1(error):
    """Bytes that are no UTF-8 come out as the characters of the same number."""
    bad = error.object[error.start:error.end]
    return "".join(chr(b) for b in bad), error.end


import codecs
codecs.register_error("as_latin1", as_latin1)

COIL = b"A { radius 0.1 height1 0 height2 0.05 turns [from 2 to 4 step 1] conductor 0.3 mm }\n"

# Headings with every kind of trouble a quoted text can hold: JSON's own
# specials, control characters, valid UTF-8 of every length, and bytes that
# are no UTF-8 at all (stray, cut short, overlong, surrogate).
HOSTILE = [b"back\\slash", b"tab\there", b"bell\x07 esc\x1b", b"del\x7f",
           b"\xc2\xb5H", b"\xe2\x82\xac/turn", b"\xf0\x9f\x8c\x80", b"\xff\xfe",
           b"\xc3", b"\xe2\x82 cut", b"\xc0\xaf", b"\xed\xa0\x80", b"</script>", b"[1, 2]"]
text = COIL + b"".join(b'SHOW SELF(A) HEADING "' + h + b'" WITH INDUCTANCE\n' for h in HOSTILE)
document = run_json(text)
headings = [c["heading"] for c in document["columns"]]
expected = [h.decode("utf-8", "as_latin1") for h in HOSTILE]
check(headings == expected, "hostile headings: %r, expected %r" % (headings, expected))
check(all(c["quantity"] == "inductance" and c["unit"] == "H" for c in document["columns"]),
      "inductance columns are not marked so")
check(len(document["rows"]) == 3, "hostile headings: %d rows, expected 3" % len(document["rows"]))

# The default columns: full precision where the CSV has four decimals.
text = COIL + b"B { radius 0.05 height 0.1 turns 5 conductor 1 mm }\n"
document = run_json(text)
csv = [line.split(",") for line in run(text, "-csv").decode().splitlines()]
check([c["heading"] for c in document["columns"]] == csv[0],
      "JSON headings %r differ from the CSV's %r" % (document["columns"], csv[0]))
kinds = [(c["quantity"], c["unit"]) for c in document["columns"]]
check(kinds == [("value", ""), ("inductance", "H"), ("value", ""), ("inductance", "H"),
                ("value", ""), ("inductance", "H"), ("value", "")], "column kinds %r" % kinds)
check(len(document["rows"]) == len(csv) - 1, "JSON and CSV have different row counts")
for row, csv_row in zip(document["rows"], csv[1:]):
    for value, cell, kind in zip(row, csv_row, kinds):
        shown = float(cell)
        # %.4e keeps five significant digits; the others two or three decimals.
        tolerance = abs(value) * 5e-5 if kind[0] == "inductance" else 0.0051
        check(abs(value - shown) <= tolerance, "%r does not round to the CSV's %s" % (value, cell))
check(document["rows"][0][0] == 2 and document["rows"][2][0] == 4, "the turns column")
# B's resistance, 5 turns of 2 pi 0.05 m of 1 mm radius copper (1.75e-8
# ohm metres at 25 degrees): 1.75e-8 * 0.5 * pi / (pi * 1e-6) = 8.75 mOhm,
# "0.01" in the CSV, whole in the JSON.
check(csv[1][4].strip() == "0.01" and math.isclose(document["rows"][0][4], 0.00875, rel_tol=1e-9),
      "B.R: %r in the JSON, %r in the CSV" % (document["rows"][0][4], csv[1][4]))

# MAXIMISE: one row, the one the table chooses.
text = COIL + b"SHOW SELF(A) HEADING L WITH INDUCTANCE\nSHOW RESISTANCE(A) HEADING R\nMAXIMISE SELF(A)\n"
document = run_json(text)
check(len(document["rows"]) == 1, "MAXIMISE gives %d rows" % len(document["rows"]))
table_row = run(text, "-csv").decode().splitlines()[1].split(",")
check(abs(document["rows"][0][0] - float(table_row[0])) <= document["rows"][0][0] * 5e-5,
      "MAXIMISE chose another row than the table")

# The turn profile: turn (a whole number), dV and V in henries; V is the
# running total of dV.
text = (b"P { radius 0.1 height1 0 height2 0.05 turns 12 conductor 0.3 mm }\n"
        b"Q { radius 0.05 height1 0.02 height2 0.08 turns 30 conductor 0.3 mm }\n"
        b"PROFILE P FROM Q\n")
document = run_json(text)
check([(c["heading"], c["quantity"], c["unit"]) for c in document["columns"]] ==
      [("turn", "value", ""), ("dV", "inductance", "H"), ("V", "inductance", "H")],
      "profile columns %r" % document["columns"])
rows = document["rows"]
check([r[0] for r in rows] == list(range(1, 13)), "profile turns %r" % [r[0] for r in rows])
total = 0.0
for turn, dv, v in rows:
    total += dv
    check(math.isclose(v, total, rel_tol=1e-12), "turn %d: V %r is not the sum %r" % (turn, v, total))

# The field grid: the coil's rings, one circular loop per turn at the middle
# of its turn, each carrying its current referred to the larger end current.
# On the axis a loop of radius a at height h gives, per ampere,
# Bz = mu0 a^2 / (2 (a^2 + (z - h)^2)^(3/2)) and Br = 0 (Biot-Savart); the sum
# over the rings is worked out here from that formula alone.
MU0 = 1.25663706212e-6


def axial_field(rings, z):
    return sum(w * MU0 * a * a / (2 * (a * a + (z - h) ** 2) ** 1.5) for a, h, w in rings)


# One turn of radius 0.1 m at height 0, then a solenoid of 20 turns, 0.05 m
# in radius, from height 0 to 0.1 m, whose current falls from 2 to 1 along
# the winding: ring k at S = (k + 0.5) / 20, current (2 - S) / 2.
loop = b"C { radius 0.1 height 0 turns 1 conductor 1 mm }\nFIELD C OVER 0.2, -0.1, 0.1\n"
solenoid = (b"C { radius 0.05 height1 0 height2 0.1 turns 20 conductor 0.5 mm current 2 - S }\n"
            b"FIELD C OVER 0.1, -0.05, 0.15\n")
cases = [(loop, [(0.1, 0.0, 1.0)], 0.2, -0.1, 0.1),
         (solenoid, [(0.05, 0.1 * (k + 0.5) / 20, (2 - (k + 0.5) / 20) / 2) for k in range(20)],
          0.1, -0.05, 0.15)]
for text, rings, r_max, z_min, z_max in cases:
    document = run_json(text)
    r, z = document["r"], document["z"]
    check(len(r) == 50 and len(z) == 50, "field grid of %d x %d points" % (len(r), len(z)))
    check(all(math.isclose(r[i], i * r_max / 50, abs_tol=1e-15) for i in range(len(r))), "r %r" % r[:3])
    check(all(math.isclose(z[j], z_min + j * (z_max - z_min) / 50, abs_tol=1e-15)
              for j in range(len(z))), "z %r" % z[:3])
    check(len(document["Br"]) == 50 and all(len(row) == 50 for row in document["Br"] + document["Bz"]),
          "Br and Bz are not 50 rows of 50")
    check(isinstance(document.get("note"), str), "the field document says nothing of its grid")
    for j, height in enumerate(z):
        expected = axial_field(rings, height)
        check(math.isclose(document["Bz"][0][j], expected, rel_tol=1e-9),
              "Bz on the axis at z = %r: %r, expected %r" % (height, document["Bz"][0][j], expected))
        check(abs(document["Br"][0][j]) <= 1e-12 * expected, "Br on the axis at z = %r" % height)


def loop_field_by_quadrature(a, h, r, z, points=4000):
    """Biot-Savart around the loop, the midpoint rule in the azimuth (which
    converges geometrically for a smooth periodic integrand)."""
    dz = z - h
    b_r = b_z = 0.0
    for k in range(points):
        phi = 2 * math.pi * (k + 0.5) / points
        distance = (r * r + a * a - 2 * a * r * math.cos(phi) + dz * dz) ** 1.5
        b_r += a * math.cos(phi) * dz / distance
        b_z += (a * a - a * r * math.cos(phi)) / distance
    scale = MU0 / (4 * math.pi) * 2 * math.pi / points
    return b_r * scale, b_z * scale


# Off the axis, the single loop against the quadrature, at points no nearer
# the wire than a third of its radius.
document = run_json(loop)
for i in range(0, 50, 7):
    for j in range(0, 50, 7):
        r, z = document["r"][i], document["z"][j]
        if math.hypot(r - 0.1, z) < 0.1 / 3:
            continue
        b_r, b_z = loop_field_by_quadrature(0.1, 0.0, r, z)
        size = math.hypot(b_r, b_z)
        check(abs(document["Br"][i][j] - b_r) <= 1e-9 * size and abs(document["Bz"][i][j] - b_z) <= 1e-9 * size,
              "loop field at r = %r, z = %r: %r, %r; expected %r, %r"
              % (r, z, document["Br"][i][j], document["Bz"][i][j], b_r, b_z))

for message in failed:
    print("FAIL:", message)
if not failed:
    print("every -json document parses and says what the table says")
sys.exit(1 if failed else 0)
