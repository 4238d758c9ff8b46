#include "coil/engine/chunk_runner.h"

#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace ulvo {

ChunkRunner::ChunkRunner(unsigned threads) : threads_(threads) {
  if (threads_ == 0) threads_ = std::thread::hardware_concurrency();
  if (threads_ == 0) threads_ = 1;
}

void ChunkRunner::run(int chunks, const std::function<void(int)>& work) const {
  unsigned helpers = threads_ - 1;
  if (chunks < 2 || helpers == 0) {
    for (int chunk = 0; chunk < chunks; ++chunk) work(chunk);
    return;
  }
  if (helpers > static_cast<unsigned>(chunks - 1)) helpers = chunks - 1;
  std::atomic<int> next{0};
  auto take_chunks = [&] {
    for (int chunk = next++; chunk < chunks; chunk = next++) work(chunk);
  };
  std::vector<std::thread> pool;
  pool.reserve(helpers);
  try {
    for (unsigned i = 0; i < helpers; ++i) pool.emplace_back(take_chunks);
  } catch (const std::system_error&) {
    // No more threads to be had: the ones started and this one finish the
    // work between them.
  }
  take_chunks();
  for (std::thread& thread : pool) thread.join();
}

}  // namespace ulvo
