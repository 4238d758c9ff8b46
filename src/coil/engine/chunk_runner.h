// Runs the chunks of a pure numeric loop on several threads. The caller
// fixes the chunks and combines their results in chunk order, so a result
// never depends on how many threads ran it or which finished first. Only
// plain arithmetic runs on the extra threads: never the evaluator, S or the
// model.
#pragma once

#include <functional>

namespace ulvo {

class ChunkRunner {
 public:
  // threads == 0 means one per core.
  explicit ChunkRunner(unsigned threads = 0);

  unsigned threads() const { return threads_; }

  // Calls work(chunk) once for every chunk in [0, chunks).
  void run(int chunks, const std::function<void(int)>& work) const;

 private:
  unsigned threads_;
};

}  // namespace ulvo
