"""Calls from several Python threads: each builds its own model, so they may
run at once, and they do, since the interpreter lock is released while a
calculation runs."""

import sys
import threading
import time

import pytest

import ulvo
from conftest import same_doubles

COILS = [ulvo.Coil(0.02 + 0.01 * i, 0.02 + 0.01 * i, 0, 0.05 + 0.01 * i, 20 + 7 * i, 0.0005)
         for i in range(4)]
SWEEP = ("C { radius %s height1 0 height2 0.1 turns [from 10 to 60 step 10] conductor 0.5 mm }\n"
         "D { radius 0.08 height1 0.05 height2 0.07 turns 5 conductor 1 mm }\n")


def in_threads(work, count):
    barrier = threading.Barrier(count)
    results = [None] * count
    errors = []

    def body(i):
        try:
            barrier.wait()
            results[i] = work(i)
        except Exception as error:  # reported below, in the test's thread
            errors.append(error)

    threads = [threading.Thread(target=body, args=(i,)) for i in range(count)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert not errors
    return results


def test_threads_computing_different_coils_get_their_own_answers():
    expected = [(ulvo.self_inductance(c), ulvo.coupling(c, COILS[0]),
                 ulvo.run(SWEEP % c.radius1).rows) for c in COILS]

    def work(i):
        answers = set()
        for _ in range(20):
            c = COILS[i]
            answers.add((ulvo.self_inductance(c), ulvo.coupling(c, COILS[0]),
                         ulvo.run(SWEEP % c.radius1).rows))
        return answers

    assert in_threads(work, len(COILS)) == [{e} for e in expected]


def test_the_interpreter_runs_on_while_a_calculation_does():
    # A turn profile of 20,000 turns: one thread, some tens of milliseconds.
    profile = ("C { radius 0.05 height1 0 height2 0.1 turns 20000 conductor 0.5 mm }\n"
               "D { radius 0.08 height 0.05 turns 5 conductor 1 mm }\nPROFILE C FROM D\n")
    steps = [0]
    stop = threading.Event()

    def count():
        while not stop.is_set():
            steps[0] += 1

    def steps_while(block):
        before = steps[0]
        began = time.perf_counter()
        block()
        return steps[0] - before, time.perf_counter() - began

    interval = sys.getswitchinterval()
    sys.setswitchinterval(1e-4)
    counter = threading.Thread(target=count)
    ratios = []
    try:
        counter.start()
        while steps[0] < 1000:
            pass
        # The counter's pace is compared with its pace while this thread
        # sleeps (which surely lets it run) for as long as the call took, so
        # a loaded machine slows both alike. Had the call kept the lock, the
        # counter could have taken no more than one switch interval's steps
        # (0.1 ms of tens of milliseconds) while it ran.
        for _ in range(3):
            during, seconds = steps_while(lambda: ulvo.run(profile))
            asleep, _ = steps_while(lambda: time.sleep(seconds))
            ratios.append(during / max(asleep, 1))
            if ratios[-1] > 0.1:
                break
    finally:
        stop.set()
        counter.join()
        sys.setswitchinterval(interval)
    assert max(ratios) > 0.1, ratios


# Sweeps of 96 rows that stand alone: on three threads their rows are
# computed in blocks on every thread, on one thread one after the other.
SWEEP_96 = ("R = [from 40 to 70 step 10]\n"
            "C { radius R mm height1 0 height2 [from 20 to 135 step 5] mm turns 12 conductor 1 mm }\n"
            "D { radius 30 mm height1 150 mm height2 170 mm turns 8 conductor 0.5 mm }\n")
ROWS_ON_THREADS = [
    ("sweep", SWEEP_96),
    ("maximise", SWEEP_96 + "MAXIMISE COUPLING(C, D)\n"),
    # Row 70 has zero turns (and later rows fewer still): the error comes
    # with rows 1 to 69.
    ("row check failure", "C { radius 0.1 height 0 turns 70 - [from 1 to 100 step 1] conductor 1 mm }\n"),
]


@pytest.mark.parametrize("name,text", ROWS_ON_THREADS, ids=[r[0] for r in ROWS_ON_THREADS])
def test_rows_computed_on_threads_are_those_of_one_thread(monkeypatch, name, text):
    def rows_on(threads):
        monkeypatch.setenv("ULVO_THREADS", threads)
        try:
            return "rows", ulvo.run(text).rows
        except ulvo.Error as error:
            return str(error), error.rows

    one = rows_on("1")
    three = rows_on("3")
    assert one[0] == three[0]
    if name == "row check failure":
        assert len(one[1]) == 69
    assert len(one[1]) == len(three[1])
    assert all(same_doubles(list(a), list(b)) for a, b in zip(one[1], three[1]))
