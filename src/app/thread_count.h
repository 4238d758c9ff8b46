// How many threads a run's calculations use. ULVO_THREADS only changes how
// fast results come, never what they are: unset or empty, one thread per CPU
// the process may run on; a positive whole number, that many (1: no extra
// threads); anything else ends the run with an error.
#pragma once

namespace ulvo {

constexpr unsigned kMaxThreads = 1024;

// `value` is the variable's text, or null when it is not set. Returns 0 for
// "one per CPU".
unsigned thread_count_from_environment(const char* value);

}  // namespace ulvo
