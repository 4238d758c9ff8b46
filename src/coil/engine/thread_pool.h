// One set of worker threads for a whole run. The threads start the first
// time a job needs them and then wait, spinning briefly and then asleep,
// for the next job, so a sweep that runs thousands of sums pays for thread
// creation once. A job is a count of chunks and a function of the chunk's
// number; the calling thread works on the chunks too. Which thread runs
// which chunk is left to chance, so callers fix the chunks and combine
// their results in chunk order. Only plain arithmetic runs on the workers,
// or work on state the chunk alone owns: never the caller's evaluator, S or
// model.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ulvo {

// The CPUs this process may run on (its affinity mask, so `taskset -c 0`
// gives 1), or the machine's count where the mask cannot be read; at least 1.
unsigned available_cpus();

class ThreadPool {
 public:
  // `threads` counts the calling thread: 1 runs every job inline.
  explicit ThreadPool(unsigned threads);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  unsigned threads() const { return threads_; }

  // Calls work(chunk) once for every chunk in [0, chunks) and returns when
  // all have finished. One job at a time: work must not itself call run().
  // `meanwhile`, when given, runs on the calling thread while the workers
  // start on the chunks (before it takes chunks itself); it must not touch
  // what the chunks compute, and a job it runs itself runs on the calling
  // thread alone. An exception thrown by a chunk (such as
  // std::bad_alloc) or by `meanwhile` comes out of run(), never while a
  // worker still runs a chunk of the job; the first one thrown on a worker
  // wins.
  void run(int chunks, const std::function<void(int)>& work,
           const std::function<void()>& meanwhile = nullptr);

 private:
  void start_workers();
  void worker_loop(std::uint32_t seen);
  // Takes chunks of the current job until none is left.
  void take_chunks(const std::function<void(int)>& work, int chunks);

  const unsigned threads_;
  std::vector<std::thread> workers_;
  bool started_ = false;
  bool in_job_ = false;  // the caller is between publishing a job and its end

  // The job's generation: even while a job is published (workers may join
  // it), odd while the caller sets the next one up. Workers join a job
  // without a lock: a worker counts itself in `active_` and then checks that
  // the generation is still the one it saw; the caller makes the generation
  // odd and then waits for `active_` to reach zero before it touches the
  // job's fields, so a worker that joins late sees either the old job with
  // no chunk left or the new one, never a mix.
  alignas(64) std::atomic<std::uint32_t> generation_{0};
  std::atomic<int> active_{0};
  const std::function<void(int)>* job_work_ = nullptr;
  int job_chunks_ = 0;
  alignas(64) std::atomic<int> next_chunk_{0};
  alignas(64) std::atomic<int> chunks_left_{0};

  // Sleeping, once spinning has gone on long enough.
  alignas(64) std::mutex mutex_;
  std::condition_variable wake_;      // workers asleep wait here for a job
  std::condition_variable finished_;  // the caller asleep waits here
  std::atomic<int> sleepers_{0};      // workers waiting on wake_
  std::atomic<bool> caller_asleep_{false};
  std::atomic<bool> stopping_{false};
  std::exception_ptr job_failure_;  // under mutex_
};

}  // namespace ulvo
