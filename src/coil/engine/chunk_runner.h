// Runs the chunks of a pure numeric loop on the run's worker threads. The
// caller fixes the chunks and combines their results in chunk order, so a
// result never depends on how many threads ran it or which finished first.
// Only plain arithmetic runs on the extra threads, or work on state that the
// chunk alone owns (a copy of the run that computes rows): never the
// caller's evaluator, S or model.
//
// A ChunkRunner is a handle: copies share one ThreadPool, so every
// calculation of a run (sums, turn profile, field grid) uses the same
// threads, started the first time a job needs them.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "coil/engine/thread_pool.h"

namespace ulvo {

class ChunkRunner {
 public:
  // threads == 0 means one per CPU the process may run on.
  explicit ChunkRunner(unsigned threads = 0);

  unsigned threads() const { return pool_->threads(); }

  // Calls work(chunk) once for every chunk in [0, chunks). work must not
  // call run() itself. `meanwhile` runs on this thread as the chunks start;
  // an exception of either comes out of run() once no worker is busy
  // with the job (see ThreadPool::run).
  void run(int chunks, const std::function<void(int)>& work,
           const std::function<void()>& meanwhile = nullptr) const;

 private:
  std::shared_ptr<ThreadPool> pool_;
};

// The fixed chunks of [0, items): chunk c holds [c * per_chunk,
// min(items, (c + 1) * per_chunk)). Calls work(begin, end) once for every
// chunk on the runner's threads.
template <typename Work>
void run_fixed_chunks(const ChunkRunner& runner, int items, int per_chunk, Work work) {
  int chunks = (items + per_chunk - 1) / per_chunk;
  runner.run(chunks, [&](int chunk) {
    int begin = chunk * per_chunk;
    work(begin, std::min(items, begin + per_chunk));
  });
}

// start plus chunk_sum(chunk) for every chunk of [0, chunks), each computed
// on the runner's threads and then added in chunk order.
template <typename ChunkSum>
double sum_in_chunk_order(const ChunkRunner& runner, int chunks, ChunkSum chunk_sum,
                          double start = 0.0) {
  std::vector<double> partial(chunks, 0.0);
  runner.run(chunks, [&](int chunk) { partial[chunk] = chunk_sum(chunk); });
  double total = start;
  for (double sum : partial) total += sum;
  return total;
}

// start plus the sum of row_sum(i) over [0, rows): the rows of each fixed
// chunk added in order from 0 on the runner's threads, then the chunks
// added in order.
template <typename RowSum>
double sum_rows_in_fixed_chunks(const ChunkRunner& runner, int rows, int per_chunk,
                                RowSum row_sum, double start = 0.0) {
  int chunks = (rows + per_chunk - 1) / per_chunk;
  return sum_in_chunk_order(
      runner, chunks,
      [&](int chunk) {
        double sum = 0.0;
        int end = std::min(rows, (chunk + 1) * per_chunk);
        for (int i = chunk * per_chunk; i < end; ++i) sum += row_sum(i);
        return sum;
      },
      start);
}

// The values in order, added from 0.
inline double add_in_order(const std::vector<double>& values) {
  double total = 0.0;
  for (double value : values) total += value;
  return total;
}

}  // namespace ulvo
