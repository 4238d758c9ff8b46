"""ulvo.count_rows, run(rows=...), merge_results and run_on_cluster on a
LocalCluster of two worker processes: the parts put back together are the
Result of the whole run, bit for bit, for every example that is a sweep and
for an optimisation, with bounds that follow other ranges (counted by
walking them) and with an infinite objective; a failed part raises its
ulvo.Error with its rows."""
import math
import pickle
import struct

import pytest

import ulvo
from conftest import EXAMPLES, runnable_examples

SWEEP = ("X = [from 1 to 7 step 1]\nY = [from 0.1 to 0.5 step 0.1]\n"
         "A { radius 20 mm height1 0 height2 10*X mm turns 10 conductor 0.5 mm }\n"
         "B { radius 40 mm height1 20 mm height2 30 + Y mm turns 5 conductor 0.5 mm }\n")


def bits(result):
    """Every value's bits, so that NaN equals NaN and -0 differs from 0."""
    return [tuple(struct.pack("<d", value) for value in row) for row in result.rows]


def same(a, b):
    return (a.kind, a.columns, bits(a), a.chosen) == (b.kind, b.columns, bits(b), b.chosen)


def sweeps():
    for path in runnable_examples():
        text = path.read_text()
        try:
            if ulvo.count_rows(text) is not None:
                yield path.name, text
        except ulvo.Error:
            pass  # a profile or a field: no rows to count


# Y's end follows X: 1, 2, ..., 7 values of Y for X = 1 .. 7, 28 rows.
DEPENDENT = SWEEP.replace("Y = [from 0.1 to 0.5 step 0.1]", "Y = [from 1 to X step 1]")
# A bound that reads S, which only the rows' calculations set.
S_BOUND = "X = [from 1 to 3 + S*0 step 1]\nA { radius 10 mm height 0 turns 5 conductor 0.5 mm }\n"


def test_count_rows_by_hand():
    # 7 values of X times 5 of Y (0.1 + four steps of 0.1 stays within the
    # end's tolerance); bounds that follow another range are counted by
    # walking the ranges (1 + 2 + 3 values of Y), unless walk=False; a bound
    # that reads S cannot be walked.
    assert ulvo.count_rows(SWEEP) == 35
    assert ulvo.count_rows(DEPENDENT) == 28
    text = "X = [from 1 to 3 step 1]\nY = [from 1 to X step 1]\nA { radius 0.1 height 0 turns X*Y conductor 1 mm }\n"
    assert ulvo.count_rows(text) == 6
    assert ulvo.count_rows(text, walk=False) is None
    assert ulvo.count_rows(S_BOUND) is None
    with pytest.raises(ulvo.Error, match="only a sweep has rows to count"):
        ulvo.count_rows((EXAMPLES / "turn_profile.in").read_text())


def test_windows_and_merge_are_the_whole_run():
    for name, text in list(sweeps()) + [("optimisation", SWEEP + "MINIMISE MUTUAL(A, B)\n")]:
        total = ulvo.count_rows(text)
        whole = ulvo.run(text)
        cuts = [(1, 2), (3, max(3, total // 2)), (max(3, total // 2) + 1, total + 4)]
        parts = [ulvo.run(text, rows=window) for window in cuts if window[0] <= window[1]]
        merged = ulvo.merge_results(parts)
        assert same(merged, whole), name
        assert same(pickle.loads(pickle.dumps(merged)), whole), name


def test_chosen_row_of_an_optimisation():
    # The mutual inductance falls as A gets shorter (its top further below B)
    # and as B's five turns spread upwards, away from A: the minimum is
    # X = 1 with Y = 0.5, row 5 (five values of Y per X).
    result = ulvo.run(SWEEP + "MINIMISE MUTUAL(A, B)\n")
    row, objective = result.chosen
    assert row == 5 and result.rows[0][0] == 1 and math.isclose(result.rows[0][1], 0.5)
    assert ulvo.run(SWEEP).chosen is None


def test_infinite_objective_across_parts():
    # The objective is inf where B has A's radius, at X = 2 and 4: a finite
    # best in rows 1 .. 1, inf in both later parts; the first inf is chosen.
    text = ("X = [from 1 to 5 step 1]\nA { radius 10 mm height 0 turns 5 conductor 0.5 mm }\n"
            "B { radius 10 + (X-2)*(X-4) mm height 5 mm turns 5 conductor 0.5 mm }\n"
            "MAXIMISE 1/(SELF(A)-SELF(B))\n")
    whole = ulvo.run(text)
    assert whole.chosen == (2, math.inf)
    parts = [ulvo.run(text, rows=window) for window in [(1, 1), (2, 3), (4, 5)]]
    assert parts[0].chosen[1] < math.inf
    for order in (parts, parts[::-1]):
        assert same(ulvo.merge_results(order), whole)


distributed = pytest.importorskip(
    "distributed", reason="python3-distributed is not installed: the Dask cluster is not tested")


@pytest.fixture(scope="module")
def client():
    cluster = distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                       dashboard_address=None)
    with distributed.Client(cluster) as dask_client:
        yield dask_client
    cluster.close()


def test_cluster_is_the_whole_run(client):
    seen = []
    for text in [SWEEP, SWEEP + "MAXIMISE COUPLING(A, B)\n", SWEEP + "MINIMISE SELF(A)\n"]:
        whole = ulvo.run(text)
        for shard_rows in (1, 4, 35, 100):
            result = ulvo.run_on_cluster(client, text, shard_rows=shard_rows,
                                         progress=lambda done, total: seen.append((done, total)))
            assert same(result, whole), (text, shard_rows)
    assert seen[-1] == (35, 35) and all(done <= total for done, total in seen)
    for name, text in sweeps():
        assert same(ulvo.run_on_cluster(client, text, shard_rows=7, exact="exact" in name),
                    ulvo.run(text, exact="exact" in name)), name


def test_cluster_walks_to_count_dependent_bounds(client):
    # Rows that cannot be counted ahead are counted by walking the ranges,
    # then cut and run as any other sweep; a bound that reads S is refused.
    for text in [DEPENDENT, DEPENDENT + "MAXIMISE COUPLING(A, B)\n"]:
        whole = ulvo.run(text)
        for shard_rows in (3, 28):
            assert same(ulvo.run_on_cluster(client, text, shard_rows=shard_rows), whole)
    with pytest.raises(ulvo.Error, match="only the sweep itself can count"):
        ulvo.run_on_cluster(client, S_BOUND)


def test_failed_part_names_its_rows(client):
    # The coil's radius is down to nothing at X = 5, row 21 (5 values of Y
    # per X): that part fails with the whole run's message, and holds no row.
    text = SWEEP.replace("radius 20 mm", "radius 50 - 10*X mm")
    with pytest.raises(ulvo.Error) as whole:
        ulvo.run(text)
    assert len(whole.value.rows) == 20
    with pytest.raises(ulvo.Error) as caught:
        ulvo.run_on_cluster(client, text, shard_rows=10)
    assert (caught.value.first_row, caught.value.last_row) == (21, 30)
    assert str(caught.value) == "rows 21 to 30: " + str(whole.value)
    assert len(caught.value.rows) == 0
