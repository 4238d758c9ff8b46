#include "plot/ring_field_points.h"

#include <algorithm>

namespace ulvo {

namespace {

// Ring evaluations a thread does in one job: some tens of milliseconds
// (about 0.1 microsecond each), in a few chunks so that threads that finish
// early take more; a point of more rings than that is a job's share alone.
constexpr double kRingsPerThreadJob = 262144;
constexpr int kChunksPerThread = 4;

}  // namespace

void sample_ring_field(const ChunkRunner& runner, StepWatch& watch, int points,
                       std::size_t rings, const std::function<void(int)>& sample) {
  sample_ring_field_ranges(runner, watch, points, rings, [&](int begin, int end) {
    for (int point = begin; point < end; ++point) sample(point);
  });
}

void sample_ring_field_ranges(const ChunkRunner& runner, StepWatch& watch, int points,
                              std::size_t rings,
                              const std::function<void(int, int)>& sample_range) {
  if (points <= 0) return;
  const double per_point = double(std::max<std::size_t>(rings, 1));
  const int per_thread = int(std::clamp(kRingsPerThreadJob / per_point, 1.0, double(points)));
  const int per_chunk = std::max(1, per_thread / kChunksPerThread);
  const int per_job =
      int(std::min<long long>(points, (long long)per_thread * runner.threads()));
  for (int first = 0; first < points; first += per_job) {
    const int end = std::min(points, first + per_job);
    run_fixed_chunks(runner, end - first, per_chunk,
                     [&](int begin, int last) { sample_range(first + begin, first + last); });
    watch.steps_done(std::uint64_t(end - first));
  }
}

}  // namespace ulvo
