// A field run with -json: the field of the coil's rings on the plot's grid,
// as numbers rather than a picture.
#pragma once

#include <cstdio>
#include <vector>

#include "expr/evaluator.h"
#include "model/step_watch.h"
#include "plot/field_sink.h"

namespace ulvo {

// The field of the coil's rings at the 50 x 50 points of the plot's grid:
// r and z in metres, b_r and b_z in tesla per ampere of the coil's larger end
// current, point (a, b) at index a * z.size() + b.
struct RingFieldGrid {
  std::vector<double> r, z, b_r, b_z;
};

// The coil and the region are refused as the plot refuses them; then the
// field of every ring at each grid point, the points shared by the runner's
// threads (any number gives the same bits). `watch` hears of the points
// done, several times a second, and may end the run between them.
RingFieldGrid ring_field_grid(Evaluator& evaluator, const Coil& coil,
                              const ChunkRunner& runner, StepWatch& watch);

// The ring field grid, and only then the document.
void run_field_json(Evaluator& evaluator, const Coil& coil, std::FILE* out,
                    const ChunkRunner& runner, StepWatch& watch);

// The ring field grid as a field run's output: the JSON document (-json).
class JsonFieldDocument : public FieldDocument {
 public:
  using FieldDocument::FieldDocument;
  void write_field(const FieldRun& run) override;
};

// The ring field grid kept as numbers, for programs that embed ulvo.
class CollectedField : public FieldSink {
 public:
  explicit CollectedField(RingFieldGrid& grid) : grid_(grid) {}
  void write_field(const FieldRun& run) override;

 private:
  RingFieldGrid& grid_;
};

}  // namespace ulvo
