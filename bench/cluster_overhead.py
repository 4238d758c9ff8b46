#!/usr/bin/env python3
"""The Dask overhead of ulvo.run_on_cluster: a 10^5-row turns-only sweep
(every sum found again after the first row of each part) run by ulvo.run on
two threads, and by run_on_cluster on a LocalCluster of two worker
processes of one thread each, the same CPUs; both Results compared bit for
bit. Needs python3-distributed.

    PYTHONPATH=build/python /usr/bin/python3 bench/cluster_overhead.py [SHARD_ROWS...]
"""
import os
import struct
import sys
import time

import distributed
import ulvo

TEXT = ("N = [from 1 to 1000 step 1]\nG = [from 0 to 99 step 1]\n"
        "SECONDARY { radius 55 mm  height1 20 mm  height2 620 mm  turns N  conductor 24 awg }\n"
        "PRIMARY { radius1 80 mm  radius2 200 mm  height 0  turns 10  conductor 3 mm }\n")


def bits(result):
    return [struct.pack("<%dd" % len(row), *row) for row in result.rows]


def main():
    shard_sizes = [int(arg) for arg in sys.argv[1:]] or [12500, 50000]
    os.environ["ULVO_THREADS"] = "2"
    start = time.perf_counter()
    whole = ulvo.run(TEXT)
    single = time.perf_counter() - start
    print("ulvo.run, %d rows, 2 threads: %.2f s" % (len(whole.rows), single))
    os.environ["ULVO_THREADS"] = "1"
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster, \
            distributed.Client(cluster) as client:
        for shard_rows in shard_sizes:
            start = time.perf_counter()
            result = ulvo.run_on_cluster(client, TEXT, shard_rows=shard_rows)
            took = time.perf_counter() - start
            same = bits(result) == bits(whole) and result.columns == whole.columns
            print("run_on_cluster, 2 processes, parts of %d rows: %.2f s (%+.2f s, %.2fx), "
                  "same bits: %s" % (shard_rows, took, took - single, took / single, same))


if __name__ == "__main__":
    main()
