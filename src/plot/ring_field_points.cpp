#include "plot/ring_field_points.h"

#include <algorithm>

namespace ulvo {

namespace {

// Ring evaluations in one chunk of points: some milliseconds of work (about
// 0.1 microsecond each), so a job of a few chunks per thread ends a few
// dozen times a second.
constexpr double kRingsPerChunk = 65536;
constexpr int kChunksPerThread = 4;

}  // namespace

void sample_ring_field(const ChunkRunner& runner, StepWatch& watch, int points,
                       std::size_t rings, const std::function<void(int)>& sample) {
  if (points <= 0) return;
  const double per_point = double(std::max<std::size_t>(rings, 1));
  const int per_chunk = int(std::clamp(kRingsPerChunk / per_point, 1.0, double(points)));
  const int per_job = int(std::min<long long>(
      points, (long long)per_chunk * kChunksPerThread * runner.threads()));
  for (int first = 0; first < points; first += per_job) {
    const int end = std::min(points, first + per_job);
    run_fixed_chunks(runner, end - first, per_chunk, [&](int begin, int last) {
      for (int point = first + begin; point < first + last; ++point) sample(point);
    });
    watch.steps_done(std::uint64_t(end - first));
  }
}

}  // namespace ulvo
