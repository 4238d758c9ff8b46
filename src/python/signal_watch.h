// Ctrl-C during a long calculation called from Python: the watch asks the
// interpreter to run its signal handlers between the calculation's steps.
#pragma once

#include <chrono>
#include <cstdint>

#include "model/step_watch.h"
#include "python/bindings.h"

namespace ulvo::python {

// Thrown through the calculation when Python's signal handler raised
// (Ctrl-C gives KeyboardInterrupt); the exception waits in the
// interpreter's error indicator until the calculation has unwound, and
// py::error_already_set then raises it.
struct PythonSignalRaised {};

// Python's own handler only notes the signal; the handlers run when the
// interpreter asks, which this watch does between steps, at most every
// 20 ms, taking the interpreter lock for the moment. Only the main thread
// ever receives signals, so a calculation in any other thread is never
// stopped this way and never takes the lock. Made with the lock held.
class SignalWatch : public StepWatch {
 public:
  SignalWatch();
  void steps_done(std::uint64_t) override;

 private:
  static constexpr std::chrono::milliseconds kCheckInterval{20};
  bool on_main_thread_ = false;
  std::chrono::steady_clock::time_point last_check_{};
};

}  // namespace ulvo::python
