// The output of a field run: what a FIELD statement's coil and region become.
// Each output computes the field it needs (the segment sum on the plot's
// grid, or the closed-form field of the coil's rings) and only then writes
// it, so an error leaves the output untouched.
#pragma once

#include <cstdio>

#include "coil/engine/chunk_runner.h"
#include "expr/evaluator.h"
#include "model/step_watch.h"

namespace ulvo {

// What a field run computes with.
struct FieldRun {
  Evaluator& evaluator;
  Coil& coil;
  const ChunkRunner& runner;  // the run's threads
  StepWatch& watch;           // hears of the steps of the sum, where it has steps
  const char* mode_name;      // the calculation mode's name for titles ("" for none)
  bool segment_by_segment;    // the segment sum on this thread, pair by pair
};

class FieldSink {
 public:
  virtual ~FieldSink() = default;
  virtual void write_field(const FieldRun& run) = 0;
};

// A field sink that writes a document to a stream.
class FieldDocument : public FieldSink {
 public:
  explicit FieldDocument(std::FILE* out) : out_(out) {}

 protected:
  std::FILE* out_;
};

}  // namespace ulvo
