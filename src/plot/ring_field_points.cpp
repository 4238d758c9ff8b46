#include "plot/ring_field_points.h"

#include <algorithm>

#include "coil/ring_field_lanes.h"

namespace ulvo {

namespace {

// Ring evaluations a thread does in one job: some tens of milliseconds one
// point at a time (about 0.1 microsecond each), a few through the vector
// lanes, in a few chunks so that threads that finish early take more; a
// point of more rings than that is a job's share alone. A chunk is a whole
// number of the widest lanes' points, so that every lane has a point.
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
  const int width = int(kRingFieldLanesWidth);
  const int per_chunk = (std::max(1, per_thread / kChunksPerThread) + width - 1) / width * width;
  const long long chunks_per_thread = (per_thread + per_chunk - 1) / per_chunk;
  const int per_job =
      int(std::min<long long>(points, chunks_per_thread * per_chunk * runner.threads()));
  for (int first = 0; first < points; first += per_job) {
    const int end = std::min(points, first + per_job);
    run_fixed_chunks(runner, end - first, per_chunk,
                     [&](int begin, int last) { sample_range(first + begin, first + last); });
    watch.steps_done(std::uint64_t(end - first));
  }
}

}  // namespace ulvo
