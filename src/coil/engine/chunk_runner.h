// Runs the chunks of a pure numeric loop on the run's worker threads. The
// caller fixes the chunks and combines their results in chunk order, so a
// result never depends on how many threads ran it or which finished first.
// Only plain arithmetic runs on the extra threads: never the evaluator, S or
// the model.
//
// A ChunkRunner is a handle: copies share one ThreadPool, so every
// calculation of a run (sums, turn profile, field grid) uses the same
// threads, started the first time a job needs them.
#pragma once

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

// The sum of chunk_sum(chunk) over the chunks [0, chunks), each computed on
// the runner's threads and then added in chunk order, starting from 0.
template <typename ChunkSum>
double sum_in_chunk_order(const ChunkRunner& runner, int chunks, ChunkSum chunk_sum) {
  std::vector<double> partial(chunks, 0.0);
  runner.run(chunks, [&](int chunk) { partial[chunk] = chunk_sum(chunk); });
  double total = 0.0;
  for (double sum : partial) total += sum;
  return total;
}

}  // namespace ulvo
