/*
 * Runs Python's pending signal handlers between calculation steps, on the main thread only.
 */
#include "python/signal_watch.h"

namespace ulvo::python {

SignalWatch::SignalWatch() {
  py::module_ threading = py::module_::import("threading");
  on_main_thread_ = threading.attr("get_ident")().equal(
      threading.attr("main_thread")().attr("ident"));
}

void SignalWatch::steps_done(std::uint64_t) {
  if (!on_main_thread_) return;
  const auto now = std::chrono::steady_clock::now();
  // last_check_ starts at the clock's epoch, so the first step normally checks at once.
  if (now - last_check_ < kCheckInterval) return;
  last_check_ = now;
  py::gil_scoped_acquire locked;
  if (PyErr_CheckSignals() != 0) throw PythonSignalRaised{};
}

}  // namespace ulvo::python
