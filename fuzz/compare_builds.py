#!/usr/bin/env python3
"""Runs two ulvo binaries on the same inputs under the same options and
reports every run whose standard output, standard error or exit status
differs: the check that a refactor changed no byte.

The inputs: every examples/*.in, every tests/cases/*.in (with the options of
its .args) and the input of every tests/cases/*.gen, every bench/inputs/*.in,
and COUNT small random inputs drawn from SEED. Each runs under every option
set of OPTION_SETS. A run that takes more than TIMEOUT seconds on both sides
is skipped and counted; one that does so on one side only is run again
there with four times as long, and is a difference if it takes longer still.

    fuzz/compare_builds.py OLD_ULVO NEW_ULVO [--count 300] [--seed 1]
        [--timeout 10] [--jobs N] [--keep DIR]

Exit status 0 when every run agrees, 1 otherwise. --keep writes each
differing input to DIR (NAME.in, with its options in NAME.args) so that it
can be run again by hand. ULVO_THREADS is 1 for both unless it is set.
"""
import argparse
import os
import random
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

OPTION_SETS = [[], ["-csv"], ["-html"], ["-ssv"], ["-json"], ["-svg"], ["-exact"],
               ["-exact", "-json"], ["-M"], ["-L"], ["-all"], ["-heading"]]


def read(path):
    with open(path, "rb") as f:
        return f.read()


def stored_inputs():
    """(name, input bytes, options) of every stored input."""
    inputs = []
    for folder in ("examples", "tests/cases", "bench/inputs"):
        directory = os.path.join(ROOT, folder)
        for entry in sorted(os.listdir(directory)):
            path = os.path.join(directory, entry)
            stem, extension = os.path.splitext(entry)
            if extension == ".in":
                text = read(path)
            elif extension == ".gen":
                text = subprocess.run(["sh", path], stdout=subprocess.PIPE, check=True).stdout
            else:
                continue
            args = os.path.join(directory, stem + ".args")
            options = read(args).decode().split() if os.path.exists(args) else []
            inputs.append(("%s/%s" % (folder, stem), text, options))
    return inputs


class InputMaker:
    """Small random inputs of the whole language: coils of every kind,
    definitions and ranges, every statement and function, and errors made
    by spoiling a good input."""

    UNIT_WORDS = ["", " mm", " inch", " inches", '"', "'"]

    def __init__(self, rng):
        self.rng = rng

    def pick(self, *choices):
        return self.rng.choice(choices)

    def number(self, low, high, digits=3):
        return ("%%.%df" % digits) % self.rng.uniform(low, high)

    def length(self, metres_low, metres_high):
        """A length in one of the units, about metres_low to metres_high."""
        unit = self.pick(*self.UNIT_WORDS)
        value = self.rng.uniform(metres_low, metres_high)
        scale = {"": 1.0, " mm": 1000.0, " inch": 39.37, " inches": 39.37, '"': 39.37,
                 "'": 3.281}[unit]
        if unit == "" and self.inches:
            scale = 39.37
        return "%.4g%s" % (value * scale, unit)

    def along(self, low, high):
        """An expression in S from about low to high (metres): for a radius
        or a height that changes along the winding, written for both ends."""
        start = self.rng.uniform(low, high)
        change = self.rng.uniform(-start / 2, high - start)
        if self.names and self.rng.random() < 0.3:
            return "%.3g + %.3g*S + %s*%.2g" % (start, change, self.rng.choice(self.names), high / 50)
        return "%.3g + %.3g*S" % (start, change)

    def conductor(self):
        if self.rng.random() < 0.3:
            return "%d awg" % self.rng.randint(10, 40)
        return "%.3g mm" % self.rng.uniform(0.05, 1.5)

    def turns(self):
        roll = self.rng.random()
        if roll < 0.2:
            return "%.2f" % self.rng.uniform(0.3, 12)  # fractional turns
        if roll < 0.3 and self.ranges:
            return self.rng.choice(self.ranges)
        if roll < 0.35:
            return "[from %d to %d step %d]" % (self.rng.randint(1, 5), self.rng.randint(6, 30),
                                                 self.rng.randint(3, 9))
        return str(self.rng.randint(1, 40))

    def coil(self, name):
        kind = self.pick("solenoid", "solenoid", "spiral", "cone", "ring", "along S")
        parts = []
        if kind == "solenoid":
            parts.append("radius %s" % self.length(0.005, 0.15))
            low = self.rng.uniform(-0.1, 0.2)
            parts.append("height1 %.4g height2 %s" % (low, self.length(low + 0.01, low + 0.3)))
        elif kind == "spiral":
            parts.append("radius1 %s radius2 %s" % (self.length(0.01, 0.08),
                                                    self.length(0.09, 0.2)))
            parts.append("height %s" % self.length(-0.05, 0.1))
        elif kind == "cone":
            parts.append("radius1 %s radius2 %s" % (self.length(0.01, 0.1), self.length(0.05, 0.2)))
            parts.append("height1 %s height2 %s" % (self.length(0, 0.05), self.length(0.06, 0.2)))
        elif kind == "ring":
            parts.append("radius %s height %s" % (self.length(0.01, 0.2), self.length(0, 0.1)))
        else:  # radius, height or both following S
            roll = self.rng.random()
            radius = self.along(0.01, 0.15) if roll < 0.7 else self.length(0.01, 0.15)
            height = self.along(0, 0.2) if roll > 0.4 else self.length(0, 0.1)
            parts.append("radius %s" % radius)
            parts.append("height %s" % height)
        parts.append("turns %s" % self.turns())
        parts.append("conductor %s" % self.conductor())
        if self.rng.random() < 0.2:
            parts.append("current %s" % self.pick("1", "2 - S", "0.5 + S", "3", "1 + S*S"))
        self.rng.shuffle(parts)
        separator = self.pick(" ", "  ", "\n  ")
        return "%s { %s }" % (name, separator.join(parts))

    def coil_call(self):
        a = self.rng.choice(self.coils)
        b = self.rng.choice(self.coils)
        f = self.pick("1e6", "13.56e6", "1e3", "0", "[from 1e5 to 1e7 step 4e6]", "100e6")
        return self.pick("SELF(%s)" % a, "RESISTANCE(%s)" % a, "LENGTH(%s)" % a,
                         "MUTUAL(%s, %s)" % (a, b), "COUPLING(%s, %s)" % (a, b),
                         "ACRESISTANCE(%s, %s)" % (a, f), "QUALITY(%s, %s)" % (a, f),
                         "CAPACITANCE(%s)" % a, "RESONANCE(%s)" % a,
                         "GROUNDEDRESONANCE(%s)" % a, "GROUNDEDRESONANCE(%s, 5e-12)" % a)

    def expression(self, depth=0):
        roll = self.rng.random()
        if depth > 2 or roll < 0.3:
            return self.pick(self.number(0, 10), "PI", *(self.names or ["2"]))
        if roll < 0.6 and self.coils:
            return self.coil_call()
        if roll < 0.75:
            return "%s %s %s" % (self.expression(depth + 1), self.pick("+", "-", "*", "/", "<", "=", ">"),
                                 self.expression(depth + 1))
        if roll < 0.85:
            return "%s(%s)" % (self.pick("SQRT", "SIN", "COS", "EXP", "LN", "ABS"),
                               self.expression(depth + 1))
        if roll < 0.92:
            return "%s ? %s : %s" % (self.expression(depth + 1), self.expression(depth + 1),
                                     self.expression(depth + 1))
        return "(%s)" % self.expression(depth + 1)

    def show(self):
        text = "SHOW %s" % self.expression()
        if self.rng.random() < 0.95:  # without one, an error
            text += " %s %s" % (self.pick("heading", "HEADING"),
                                self.pick("L", '"k"', '"value"', '"a b"', '"x,y"', '"M uH"'))
        roll = self.rng.random()
        if roll < 0.4:
            text += ' %s "%d.%d%s"' % (self.pick("format", "FORMAT"), self.rng.choice(range(1, 11)),
                                       self.rng.randint(0, 6), self.pick("", " mm", " uH", " ohm"))
        elif roll < 0.6:
            text += " %s INDUCTANCE" % self.pick("WITH", "AS", "with")
        return text

    def good_input(self):
        self.inches = False
        self.names, self.ranges, self.coils = [], [], []
        lines = []
        if self.rng.random() < 0.25:
            units = self.pick("INCHES", "METRES", "METERS", "METRIC")
            self.inches = units == "INCHES"
            lines.append("UNITS %s" % units)
        if self.rng.random() < 0.15:
            lines.append("AMBIENT %s" % self.pick("25", "100", "0-40", "20 ; room"))
        for index in range(self.rng.choice([0, 0, 1, 1, 2])):
            name = "R%d" % index
            lines.append("%s = [from %s to %s step %s]" % (
                name, self.number(0, 2, 1), self.number(2, 6, 1), self.number(0.8, 3, 1)))
            self.names.append(name)
            self.ranges.append(name)
        if self.rng.random() < 0.3:
            lines.append("D = %s" % self.expression(2))
            self.names.append("D")
        for index in range(self.rng.randint(1, 3)):
            name = self.pick("C", "COIL", "P", "Q") + str(index)
            lines.append(self.coil(name))
            self.coils.append(name)
        roll = self.rng.random()
        if roll < 0.12:
            over = ""
            if self.rng.random() < 0.5:
                over = " OVER %s, %s, %s" % (self.length(0.05, 0.3), self.length(-0.2, 0),
                                             self.length(0.1, 0.4))
            lines.append("FIELD %s%s" % (self.rng.choice(self.coils), over))
        elif roll < 0.22 and not self.ranges:
            lines.append("PROFILE %s FROM %s" % (self.coils[-1], self.coils[0]))
        else:
            for _ in range(self.rng.randint(0, 4)):
                lines.append(self.show())
            if self.rng.random() < 0.15:
                lines.append("%s %s" % (self.pick("MAXIMISE", "MINIMISE"), self.coil_call()))
        if self.rng.random() < 0.2:
            lines.insert(self.rng.randint(0, len(lines)), "; a comment")
        return "\n".join(lines) + "\n"

    SPOILERS = ["}", "{", "(", ")", "[", "]", "from", "to", "step", "SHOW", "FIELD", "OVER",
                "PROFILE", "FROM", "radius", "turns", "0", "0-1", "1e400", "X9", "\"", ",",
                "S", "awg", "mm", "=", "?", ":", "SELF(", "UNITS", "AMBIENT", "1/0", "\x00"]

    def spoiled_input(self):
        """A good input with one thing wrong: a token dropped, one put in,
        a cut, a bad value or an unknown name."""
        text = self.good_input()
        words = text.split(" ")
        roll = self.rng.random()
        if roll < 0.25:
            del words[self.rng.randrange(len(words))]
        elif roll < 0.5:
            words.insert(self.rng.randrange(len(words) + 1), self.rng.choice(self.SPOILERS))
        elif roll < 0.65:
            return text[:self.rng.randrange(len(text))]
        elif roll < 0.8:
            position = self.rng.randrange(len(words))
            words[position] = self.pick("0", "0-0.1", "NOTHING", "1e-320", "-", "1e308*10")
        else:
            return text + self.pick("SHOW UNDEFINED(C0)\n", "C0 { radius 1 }\n",
                                    "SHOW 1 heading \"%s\"\n" % ("h" * 120), "R0 = 1\n",
                                    "FIELD NOCOIL\n", "PROFILE C0\n", "MAXIMISE 1\n",
                                    "SHOW 1 format \"99.99\"\n", "UNITS FURLONGS\n")
        return " ".join(words)

    def make(self):
        return self.spoiled_input() if self.rng.random() < 0.3 else self.good_input()


def run(binary, text, options, timeout):
    """(stdout, stderr, status) of one run, or None when it took too long."""
    try:
        done = subprocess.run([binary] + options, input=text, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=timeout)
    except subprocess.TimeoutExpired:
        return None
    return done.stdout, done.stderr, done.returncode


def compare(job, old, new, timeout):
    name, text, options = job
    before = run(old, text, options, timeout)
    after = run(new, text, options, timeout)
    if before is None and after is None:
        return "skipped", None
    # A run near the limit may cross it on one side only: that side gets
    # four times as long before the two are called different.
    if before is None:
        before = run(old, text, options, 4 * timeout)
    elif after is None:
        after = run(new, text, options, 4 * timeout)
    if before == after:
        return "same", None
    if before is None or after is None:
        return "differs", "one side ran longer than %g s, the other less than %g s" % (
            4 * timeout, timeout)
    streams = [stream for stream, a, b in zip(("stdout", "stderr", "exit status"), before, after)
               if a != b]
    return "differs", ", ".join(streams) + " differ"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--count", type=int, default=300, help="random inputs (300)")
    parser.add_argument("--seed", type=int, default=1, help="seed of the random inputs (1)")
    parser.add_argument("--timeout", type=float, default=10, help="seconds a run may take (10)")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--keep", help="folder for the inputs that differ")
    args = parser.parse_args()
    os.environ.setdefault("ULVO_THREADS", "1")

    maker = InputMaker(random.Random(args.seed))
    inputs = stored_inputs()
    inputs += [("random/%d" % index, maker.make().encode(), []) for index in range(args.count)]
    jobs = [(name, text, own + options) for name, text, own in inputs for options in OPTION_SETS]

    counts = {"same": 0, "differs": 0, "skipped": 0}
    differing = []
    with ThreadPoolExecutor(args.jobs) as pool:
        results = pool.map(lambda job: compare(job, args.old, args.new, args.timeout), jobs)
        for job, (verdict, why) in zip(jobs, results):
            counts[verdict] += 1
            if verdict == "differs":
                differing.append((job, why))
                print("DIFFERS %s %s: %s" % (job[0], " ".join(job[2]) or "(no options)", why))
    if args.keep and differing:
        os.makedirs(args.keep, exist_ok=True)
        for number, ((name, text, options), _) in enumerate(differing):
            stem = os.path.join(args.keep, "%d_%s" % (number, name.replace("/", "_")))
            with open(stem + ".in", "wb") as f:
                f.write(text)
            with open(stem + ".args", "w") as f:
                f.write(" ".join(options) + "\n")
    print("%d runs compared (%d inputs x %d option sets, %d of them random from seed %d): "
          "%d the same, %d differ, %d skipped (over %g s on both sides)"
          % (len(jobs), len(inputs), len(OPTION_SETS), args.count, args.seed,
             counts["same"], counts["differs"], counts["skipped"], args.timeout))
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
