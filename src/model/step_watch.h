// What a long run tells the one watching it, between its steps (the rows of
// a sweep, the turns of a profile, the blocks of a field sum): how many steps
// there will be, each step finished, and output about to be written. The
// program's watch draws a progress line on a terminal and ends the run when
// it has been asked to stop; the default watch does nothing, so tests and
// runs into files behave as if there were none.
#pragma once

#include <cstdint>

namespace ulvo {

class StepWatch {
 public:
  virtual ~StepWatch() = default;

  // Whether anyone looks at the count: working it out costs an extra pass
  // over the ranges, done only when it will be shown.
  virtual bool wants_total() const { return false; }
  // The number of steps the run will take, once it is known.
  virtual void expect_steps(std::uint64_t total) { (void)total; }
  // `count` more steps are finished and their output written. This is where
  // a run that has been asked to stop ends (by throwing), so nothing is left
  // half-done.
  virtual void steps_done(std::uint64_t count) { (void)count; }
  // A row is about to be written to standard output.
  virtual void before_output() {}
  // What a step of the run is called where the count is shown: "rows",
  // "turns", "segments".
  virtual void set_unit(const char* unit) { (void)unit; }
};

}  // namespace ulvo
