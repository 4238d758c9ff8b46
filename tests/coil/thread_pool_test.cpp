// The run's worker threads: every chunk exactly once, whatever the number of
// threads, job after job on the same threads.
#include "coil/engine/chunk_runner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

namespace ulvo {
namespace {

TEST(ThreadPool, RunsEveryChunkOnceForAnyNumberOfThreads) {
  for (unsigned threads : {1u, 2u, 3u, 16u}) {
    ChunkRunner runner(threads);
    EXPECT_EQ(runner.threads(), threads);
    // Job sizes around the thread count, and many jobs in a row, as a sweep
    // runs them; chunk counts of 0 and 1 run nothing and inline.
    for (int chunks : {0, 1, 2, 3, 5, 16, 17, 100, 1000}) {
      for (int repeat = 0; repeat < 20; ++repeat) {
        std::vector<int> runs(chunks, 0);
        runner.run(chunks, [&](int chunk) { ++runs[chunk]; });
        for (int chunk = 0; chunk < chunks; ++chunk)
          ASSERT_EQ(runs[chunk], 1) << threads << " threads, chunk " << chunk << " of " << chunks;
      }
    }
  }
}

TEST(ThreadPool, TheCallerWorksMeanwhileAndAnErrorWaitsForTheChunks) {
  for (unsigned threads : {1u, 3u}) {
    ChunkRunner runner(threads);
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<int> runs(64, 0);
    int meanwhile_runs = 0;
    runner.run(64, [&](int chunk) { ++runs[chunk]; }, [&] {
      EXPECT_EQ(std::this_thread::get_id(), caller);
      ++meanwhile_runs;
    });
    EXPECT_EQ(meanwhile_runs, 1);
    for (int chunk = 0; chunk < 64; ++chunk) EXPECT_EQ(runs[chunk], 1) << chunk;
    // An error of the caller's own work comes out once every chunk is done.
    std::atomic<int> done{0};
    EXPECT_THROW(runner.run(64, [&](int) { ++done; }, [] { throw std::runtime_error("x"); }),
                 std::runtime_error);
    EXPECT_EQ(done.load(), 64);
  }
}

TEST(ThreadPool, AJobStartedMeanwhileRunsOnTheCallingThread) {
  // A turn profile writes rows while the next rows are summed; writing one
  // may evaluate a coil function whose own sum needs the pool. That job runs
  // there and then on the calling thread, and neither job loses or repeats a
  // chunk. The workers are asleep when the first job starts, so they are
  // still waking when the second one comes.
  for (unsigned threads : {1u, 3u, 8u}) {
    ChunkRunner runner(threads);
    const std::thread::id caller = std::this_thread::get_id();
    for (int repeat = 0; repeat < 5; ++repeat) {
      runner.run(8, [](int) {});
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      for (int inner_chunks : {4, 64, 200}) {
        std::vector<int> outer(64, 0), inner(inner_chunks, 0);
        bool inner_on_caller = true;
        runner.run(64, [&](int chunk) { ++outer[chunk]; }, [&] {
          runner.run(inner_chunks, [&](int chunk) {
            if (std::this_thread::get_id() != caller) inner_on_caller = false;
            ++inner[chunk];
          });
        });
        EXPECT_TRUE(inner_on_caller) << threads << " threads";
        for (int chunk = 0; chunk < 64; ++chunk) ASSERT_EQ(outer[chunk], 1) << chunk;
        for (int chunk = 0; chunk < inner_chunks; ++chunk) ASSERT_EQ(inner[chunk], 1) << chunk;
      }
    }
  }
}

TEST(ThreadPool, AChunkThatThrowsEndsTheJobWithItsError) {
  // Memory running out in one chunk reaches the caller as the error it is,
  // once the other chunks are done, and the pool goes on working.
  ChunkRunner runner(4);
  std::atomic<int> done{0};
  EXPECT_THROW(runner.run(100,
                          [&](int chunk) {
                            if (chunk == 37) throw std::bad_alloc();
                            ++done;
                          }),
               std::bad_alloc);
  EXPECT_EQ(done.load(), 99);
  std::atomic<int> again{0};
  runner.run(100, [&](int) { ++again; });
  EXPECT_EQ(again.load(), 100);
}

TEST(ThreadPool, CopiesShareOnePool) {
  ChunkRunner runner(4);
  ChunkRunner copy = runner;
  std::atomic<int> total{0};
  copy.run(50, [&](int chunk) { total += chunk; });
  runner.run(50, [&](int chunk) { total += chunk; });
  EXPECT_EQ(total.load(), 2 * 49 * 50 / 2);
  EXPECT_EQ(copy.threads(), 4u);
}

TEST(ThreadPool, DefaultsToTheCpusThisProcessMayUse) {
  EXPECT_GE(available_cpus(), 1u);
  EXPECT_EQ(ChunkRunner().threads(), available_cpus());
}

}  // namespace
}  // namespace ulvo
