#include "app/stop_signals.h"

#include <atomic>
#include <csignal>

namespace ulvo {

namespace {

// The one piece of state a signal handler can reach. Lock-free, so setting
// it is safe inside the handler, on whichever thread the signal lands.
std::atomic<int> received_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void record_stop_signal(int signal_number) {
  int none = 0;
  received_signal.compare_exchange_strong(none, signal_number);
}

}  // namespace

StopSignalCatcher::StopSignalCatcher() {
  received_signal.store(0);
  struct sigaction action = {};
  action.sa_handler = record_stop_signal;
  sigemptyset(&action.sa_mask);
  // Restarted, so a write to a slow pipe is not cut short by the signal.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, &previous_interrupt_);
  sigaction(SIGTERM, &action, &previous_terminate_);
}

StopSignalCatcher::~StopSignalCatcher() {
  sigaction(SIGINT, &previous_interrupt_, nullptr);
  sigaction(SIGTERM, &previous_terminate_, nullptr);
}

int stop_signal_received() { return received_signal.load(); }

}  // namespace ulvo
