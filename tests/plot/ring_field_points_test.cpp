// The points of a ring field shared by the run's threads: each sampled
// exactly once, the watch told of all of them, and a stop between jobs.
#include "plot/ring_field_points.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <vector>

namespace ulvo {
namespace {

class CountingWatch : public StepWatch {
 public:
  explicit CountingWatch(bool stop_at_first) : stop_(stop_at_first) {}
  void steps_done(std::uint64_t count) override {
    done += count;
    ++calls;
    if (stop_) throw Stopped{};
  }
  struct Stopped {};
  std::uint64_t done = 0;
  int calls = 0;

 private:
  bool stop_;
};

TEST(RingFieldPoints, EveryPointOnceForAnyThreadsAndRings) {
  const int point_counts[] = {0, 1, 7, 2500};
  const std::size_t ring_counts[] = {0, 1, 1000, 1000000, 4000000000u};
  for (unsigned threads : {1u, 2u, 3u, 16u}) {
    const ChunkRunner runner(threads);
    for (int points : point_counts) {
      for (std::size_t rings : ring_counts) {
        std::vector<std::atomic<int>> sampled(static_cast<std::size_t>(points));
        CountingWatch watch(false);
        sample_ring_field(runner, watch, points, rings,
                          [&](int point) { ++sampled[static_cast<std::size_t>(point)]; });
        for (int point = 0; point < points; ++point)
          ASSERT_EQ(sampled[static_cast<std::size_t>(point)], 1)
              << threads << " threads, " << points << " points, " << rings << " rings";
        EXPECT_EQ(watch.done, static_cast<std::uint64_t>(points));
      }
    }
  }
}

// A million rings a point: the points go a few at a time, so a watch that
// stops the run at its first word leaves most of the 2,500 undone.
TEST(RingFieldPoints, StopsBetweenJobsOfManyRings) {
  const ChunkRunner runner(3);
  std::atomic<int> sampled{0};
  CountingWatch watch(true);
  EXPECT_THROW(sample_ring_field(runner, watch, 2500, 1000000, [&](int) { ++sampled; }),
               CountingWatch::Stopped);
  EXPECT_EQ(watch.calls, 1);
  EXPECT_EQ(static_cast<std::uint64_t>(sampled.load()), watch.done);
  EXPECT_LT(sampled.load(), 100);
}

}  // namespace
}  // namespace ulvo
