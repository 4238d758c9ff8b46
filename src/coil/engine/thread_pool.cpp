#include "coil/engine/thread_pool.h"

#include <chrono>
#include <exception>
#include <system_error>

#if defined(__linux__)
#include <sched.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ulvo {

namespace {

// How long an idle thread keeps checking for work before it sleeps. A sweep
// starts its next sum a few microseconds after the last one, well inside
// this; an idle run pays for at most this much spinning per job.
constexpr std::chrono::microseconds kSpinTime{200};

void relax() {
#if defined(__SSE2__)
  _mm_pause();
#endif
}

// Spins until done() holds or kSpinTime has passed; yields now and then so
// that a thread sharing its CPU with another does not hold it up.
template <typename Done>
bool spin_until(Done done) {
  const auto give_up = std::chrono::steady_clock::now() + kSpinTime;
  for (int round = 1;; ++round) {
    for (int i = 0; i < 64; ++i) {
      if (done()) return true;
      relax();
    }
    if (round % 16 == 0) std::this_thread::yield();
    if (std::chrono::steady_clock::now() > give_up) return done();
  }
}

bool is_published(std::uint32_t generation) { return generation % 2 == 0; }

}  // namespace

unsigned available_cpus() {
#if defined(__linux__)
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<unsigned>(count);
  }
#endif
  unsigned count = std::thread::hardware_concurrency();
  return count > 0 ? count : 1;
}

ThreadPool::ThreadPool(unsigned threads) : threads_(threads > 0 ? threads : 1) {}

ThreadPool::~ThreadPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_.store(true);
  }
  wake_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void ThreadPool::start_workers() {
  started_ = true;
  workers_.reserve(threads_ - 1);
  try {
    const std::uint32_t now = generation_.load();
    for (unsigned i = 1; i < threads_; ++i)
      workers_.emplace_back([this, now] { worker_loop(now); });
  } catch (const std::system_error&) {
    // No more threads to be had: the ones started and the caller share the
    // work between them.
  }
}

void ThreadPool::take_chunks(const std::function<void(int)>& work, int chunks) {
  for (;;) {
    const int chunk = next_chunk_.fetch_add(1, std::memory_order_relaxed);
    if (chunk >= chunks) return;
    try {
      work(chunk);
    } catch (...) {
      // Kept for the caller to rethrow once every chunk is done (the
      // first one only); the job itself goes on.
      std::lock_guard<std::mutex> lock(mutex_);
      if (!job_failure_) job_failure_ = std::current_exception();
    }
    // The last chunk wakes the caller if it went to sleep. Both sides use
    // sequentially consistent operations: either the caller sees no chunk
    // left, or this thread sees the caller asleep.
    if (chunks_left_.fetch_sub(1) == 1 && caller_asleep_.load()) {
      std::lock_guard<std::mutex> lock(mutex_);
      finished_.notify_one();
    }
  }
}

void ThreadPool::worker_loop(std::uint32_t seen) {
  for (;;) {
    auto job_waiting = [&] {
      const std::uint32_t now = generation_.load();
      return now != seen && is_published(now);
    };
    if (!spin_until([&] { return job_waiting() || stopping_.load(); })) {
      std::unique_lock<std::mutex> lock(mutex_);
      sleepers_.fetch_add(1);
      wake_.wait(lock, [&] { return job_waiting() || stopping_.load(); });
      sleepers_.fetch_sub(1);
    }
    if (stopping_.load()) return;
    const std::uint32_t generation = generation_.load();
    if (!is_published(generation)) continue;
    active_.fetch_add(1);
    if (generation_.load() == generation) take_chunks(*job_work_, job_chunks_);
    active_.fetch_sub(1);
    seen = generation;
  }
}

void ThreadPool::run(int chunks, const std::function<void(int)>& work,
                     const std::function<void()>& meanwhile) {
  if (threads_ > 1 && chunks > 1 && !started_) start_workers();
  // A job started while another is in progress (from its `meanwhile`) runs
  // here alone: the job's fields still belong to the one it interrupts.
  const bool inline_only = workers_.empty() || chunks <= 1 || in_job_;
  std::exception_ptr failure;
  auto run_meanwhile = [&] {
    if (!meanwhile) return;
    try {
      meanwhile();
    } catch (...) {
      failure = std::current_exception();
    }
  };
  if (inline_only) {
    run_meanwhile();
    for (int chunk = 0; chunk < chunks; ++chunk) work(chunk);
    if (failure) std::rethrow_exception(failure);
    return;
  }
  // Set up: no worker may join while the fields change, and one still
  // leaving the last job (with no chunk left to take) is gone within a few
  // instructions.
  generation_.fetch_add(1);
  while (active_.load() != 0) relax();
  job_work_ = &work;
  job_chunks_ = chunks;
  next_chunk_.store(0, std::memory_order_relaxed);
  chunks_left_.store(chunks, std::memory_order_relaxed);
  generation_.fetch_add(1);  // published
  if (sleepers_.load() > 0) {
    std::lock_guard<std::mutex> lock(mutex_);
    wake_.notify_all();
  }
  in_job_ = true;
  run_meanwhile();
  take_chunks(work, chunks);
  if (!spin_until([&] { return chunks_left_.load() == 0; })) {
    std::unique_lock<std::mutex> lock(mutex_);
    caller_asleep_.store(true);
    finished_.wait(lock, [&] { return chunks_left_.load() == 0; });
    caller_asleep_.store(false);
  }
  in_job_ = false;
  std::exception_ptr chunk_failure;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    std::swap(chunk_failure, job_failure_);
  }
  if (chunk_failure) std::rethrow_exception(chunk_failure);
  if (failure) std::rethrow_exception(failure);
}

}  // namespace ulvo
