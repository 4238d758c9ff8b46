// The closed-form field of a coil's rings at many points (a grid of the
// JSON field, the nodes of the SVG map), shared by the run's threads and
// watched, so that a run asked to stop ends between points.
#pragma once

#include <cstddef>
#include <functional>

#include "coil/engine/chunk_runner.h"
#include "model/step_watch.h"

namespace ulvo {

// Calls sample(point) once for every point of [0, points), each point on
// one of the runner's threads with its ring sum whole, so every value is
// the same for any number of threads. The points go in jobs of a bounded
// number of ring evaluations (`rings` per point); between jobs the watch
// hears of the points done, and ends the run there when it has been asked
// to stop: within a fraction of a second, however many rings there are.
void sample_ring_field(const ChunkRunner& runner, StepWatch& watch, int points,
                       std::size_t rings, const std::function<void(int)>& sample);

// The same points in the same jobs, each thread given its points a run at a
// time: sample_range(begin, end) samples [begin, end).
void sample_ring_field_ranges(const ChunkRunner& runner, StepWatch& watch, int points,
                              std::size_t rings,
                              const std::function<void(int, int)>& sample_range);

}  // namespace ulvo
