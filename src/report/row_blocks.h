// Rows computed on several threads and handed on in row order. Each thread
// has a replica of the run: its own model and evaluator, read from the same
// input, with sums on that thread alone, so no state is shared between
// threads. A thread takes blocks of consecutive rows, reaches a block's first
// row as -rows does and computes its rows as the sweep would; the calling
// thread computes blocks too and hands every finished block on, in order. A
// row's sums run in their fixed order whatever thread computes them, so its
// bits are those of the row computed in one sweep.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "coil/engine/chunk_runner.h"
#include "expr/evaluator.h"
#include "model/cell_text.h"
#include "model/model.h"
#include "model/row_sink.h"

namespace ulvo {

// A replica of the run, for one thread: the input read again, with the
// run's columns.
class RowReplica {
 public:
  virtual ~RowReplica() = default;
  virtual Model& model() = 0;
  virtual Evaluator& evaluator() = 0;
};

// What computing rows apart needs: the run's threads, and replicas of the
// run made on whichever thread asks (make must be safe to call on several
// threads at once).
struct RowReplicas {
  const ChunkRunner& runner;
  std::function<std::unique_ptr<RowReplica>()> make;
};

// What a block keeps of a row, besides the value of every range in list
// order: an ordinary row's cells, or an optimisation's objective.
enum class StoredRowKind { CELLS, SCORES };

// One stored row, handed on: `values` holds a cell's value per column, or
// the objective; `texts` the cells' texts one after the other, `lengths`
// their lengths.
struct StoredRow {
  std::span<const double> values;
  std::span<const double> range_values;
  std::span<const int> lengths;
  const char* texts = nullptr;
};

// The rows first_index .. first_index + rows - 1 (0 for the first in sweep
// order) computed on the runner's threads, each handed to `hand_on` on this
// thread in row order. An error met in a row is thrown once every row
// before it has been handed on (the first failing row wins, whichever
// thread met it first); an exception of `hand_on` ends the run at once.
// Every range must have plain bounds (count_combinations knows the count);
// `run_rows` is the number of values of the last range (rows in a run that
// share every other range's values), or 0.
void compute_rows_apart(const RowReplicas& replicas, StoredRowKind kind,
                        InductanceText style, std::uint64_t first_index,
                        std::uint64_t rows, std::uint64_t run_rows,
                        const std::function<void(const StoredRow&)>& hand_on);

}  // namespace ulvo
