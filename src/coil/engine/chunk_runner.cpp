/*
 * Passes each job straight to a thread pool held by shared pointer, with a thread count of 0
 * becoming available_cpus().
 */
#include "coil/engine/chunk_runner.h"

namespace ulvo {

ChunkRunner::ChunkRunner(unsigned threads)
    : pool_(std::make_shared<ThreadPool>(threads > 0 ? threads : available_cpus())) {}

void ChunkRunner::run(int chunks, const std::function<void(int)>& work,
                      const std::function<void()>& meanwhile) const {
  pool_->run(chunks, work, meanwhile);
}

}  // namespace ulvo
