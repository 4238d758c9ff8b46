// SIGINT and SIGTERM during a run: the run is asked to stop, finishes the
// step it is in (a row, a turn, a block of the field sum) and ends with
// "ERROR: interrupted" and the shell's status for the signal, 128 + its
// number. Until the input has been read the signals keep their default
// action: nothing has been written then.
#pragma once

#include <csignal>

namespace ulvo {

// Catches SIGINT and SIGTERM while it lives and puts back the actions that
// were there before, so an in-process run (a test) leaves its host as it
// found it.
class StopSignalCatcher {
 public:
  StopSignalCatcher();
  ~StopSignalCatcher();
  StopSignalCatcher(const StopSignalCatcher&) = delete;
  StopSignalCatcher& operator=(const StopSignalCatcher&) = delete;

 private:
  struct sigaction previous_interrupt_ = {};
  struct sigaction previous_terminate_ = {};
};

// The first stop signal received since the catcher was set up, or 0.
int stop_signal_received();

// Thrown between steps once a stop signal has come.
struct Interrupted {
  int signal_number;
};

inline int interrupted_exit_status(int signal_number) { return 128 + signal_number; }

}  // namespace ulvo
