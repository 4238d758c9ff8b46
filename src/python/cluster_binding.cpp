// ulvo.run_on_cluster: one sweep cut into row windows that a Dask cluster
// runs as separate tasks, put back together as the Result of ulvo.run. It is
// written in Python, as it only drives the cluster's client; the parts are
// ulvo.run(text, rows=...) and ulvo.merge_results.
#include <pybind11/eval.h>

#include "python/bindings.h"

namespace ulvo::python {

namespace {

// Row windows are 1-based and inclusive, the last cut short at the total: 25000 rows with
// shard_rows 10000 give (1, 10000), (10001, 20000) and (20001, 25000). Futures complete in any
// order, so window_of finds each one's rows by its key. After a failure the later windows are
// cancelled, while result() waits for each earlier one in turn, since any of those may hold an
// error nearer the start. gather keeps the order of the futures list, so merge_results receives
// the parts in row order. Importing distributed inside the function means that loading the module
// does not require it.
constexpr const char* kClusterSource = R"PY(
def _run_part(text, first, last, keywords):
    """One part of run_on_cluster, run on a worker."""
    return run(text, rows=(first, last), **keywords)


def run_on_cluster(client, text, *, shard_rows=10000, progress=None, **keywords):
    """Runs the sweep of `text` on a Dask cluster and returns what
    ulvo.run(text, **keywords) returns, bit for bit (MAXIMISE and MINIMISE
    included): the sweep is cut into windows of `shard_rows` rows, each
    submitted through `client` (a distributed.Client) as
    ulvo.run(text, rows=(first, last), **keywords), and the parts are joined
    by ulvo.merge_results. `progress`, when given, is called as
    progress(rows_done, rows_total) each time a part completes. A failed
    part raises ulvo.Error with its message prefixed by its rows, and
    `first_row`, `last_row` and `rows` (the rows it computed) set; the other
    parts are cancelled. The rows are counted first (count_rows, which walks
    the ranges where their bounds follow other ranges); where only the sweep
    itself can count them (a bound reads S), ulvo.Error says so."""
    if shard_rows < 1:
        raise ValueError("shard_rows must be at least 1")
    total = count_rows(text, exact=bool(keywords.get("exact", False)))
    if total is None:
        raise Error("run_on_cluster cuts a sweep by its number of rows, and only the sweep "
                    "itself can count this input's (a range's bounds read S)")
    if total == 0:
        return run(text, **keywords)
    windows = [(first, min(first + shard_rows - 1, total))
               for first in range(1, total + 1, shard_rows)]
    futures = [client.submit(_run_part, text, first, last, keywords, pure=False)
               for first, last in windows]
    window_of = {future.key: window for future, window in zip(futures, windows)}
    from distributed import as_completed
    done = 0
    try:
        for future in as_completed(futures):
            first, last = window_of[future.key]
            try:
                future.result()
            except Error:
                # The whole run stops at its first error in row order: of the
                # parts that fail, the first in row order is the one to raise,
                # whichever finished first.
                index = windows.index((first, last))
                client.cancel(futures[index + 1:])
                for earlier, window in zip(futures[:index], windows[:index]):
                    try:
                        earlier.result()
                    except Error:
                        future, (first, last) = earlier, window
                        break
                error = future.exception()
                failed = Error("rows %d to %d: %s" % (first, last, error))
                failed.first_row, failed.last_row = first, last
                failed.rows = getattr(error, "rows", ())
                raise failed from error
            done += last - first + 1
            if progress is not None:
                progress(done, total)
    except BaseException:
        client.cancel(futures)
        raise
    return merge_results(client.gather(futures))
)PY";

}  // namespace

// Running the source only defines the two functions. The names they use, such as run, Error and
// merge_results, are looked up in the module each time run_on_cluster is called.
void bind_cluster(py::module_& module) {
  // This is the module's own dictionary, not a copy, so what the source defines becomes an
  // attribute of the module. The functions also take their __module__ from its __name__, which
  // lets pickle refer to _run_part by name when it is sent to a worker.
  py::dict scope = module.attr("__dict__");
  // With no separate locals given, the one dictionary serves as both globals and locals; otherwise
  // run_on_cluster could not find _run_part.
  py::exec(kClusterSource, scope);
}

}  // namespace ulvo::python
