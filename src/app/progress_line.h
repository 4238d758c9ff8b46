// The progress of a long run, on one line of the terminal: steps done (of
// how many, once known), the rate and the time left, redrawn in place and
// erased at the end. It is drawn only on a terminal and only once the run
// has taken about a second, so pipes, files and quick runs never see it.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "model/step_watch.h"

namespace ulvo {

// The text of the line: "rows 1200 of 5000 (24%), 310 rows/s, 12s left";
// without a total (0 stands for none known) "rows 1200, 310 rows/s".
void format_progress(char* text, std::size_t capacity, const char* unit,
                     std::uint64_t done, std::uint64_t total, double elapsed_seconds);

class ProgressLine {
 public:
  // Draws only when `enabled` (standard error is a terminal). With
  // `shares_terminal_with_output` the line is erased before each row of
  // output, which would otherwise be written after it on the same line.
  ProgressLine(std::FILE* err, bool enabled, bool shares_terminal_with_output);

  bool enabled() const { return enabled_; }
  // What a step is called in the line: "rows", "turns", "segments".
  void set_unit(const char* unit) { unit_ = unit; }
  void set_total(std::uint64_t total) { total_ = total; }
  void advance(std::uint64_t count);
  void before_output();
  // Removes the line, if drawn; called before any message and at the end.
  void erase();

 private:
  using Clock = std::chrono::steady_clock;
  void draw(Clock::time_point now);

  std::FILE* err_;
  bool enabled_;
  bool shares_terminal_;
  const char* unit_ = "steps";
  std::uint64_t done_ = 0;
  std::uint64_t total_ = 0;
  bool visible_ = false;
  Clock::time_point start_;
  Clock::time_point last_draw_;
};

// The watch of a program run: the progress line, and the end of a run that
// has been asked to stop by a signal (thrown as Interrupted after the step
// that was being computed).
class ProgramWatch : public StepWatch {
 public:
  explicit ProgramWatch(ProgressLine& line) : line_(line) {}
  void set_unit(const char* unit) override { line_.set_unit(unit); }
  bool wants_total() const override { return line_.enabled(); }
  void expect_steps(std::uint64_t total) override { line_.set_total(total); }
  void steps_done(std::uint64_t count) override;
  void before_output() override { line_.before_output(); }

 private:
  ProgressLine& line_;
};

}  // namespace ulvo
