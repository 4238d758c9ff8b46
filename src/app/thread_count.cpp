#include "app/thread_count.h"

#include "model/error.h"

namespace ulvo {

unsigned thread_count_from_environment(const char* value) {
  if (value == nullptr || value[0] == '\0') return 0;
  unsigned count = 0;
  for (const char* c = value; *c != '\0'; ++c) {
    // Counted only while it stays in range, so no text overflows it.
    if (*c < '0' || *c > '9' || count > kMaxThreads) {
      count = kMaxThreads + 1;
      break;
    }
    count = count * 10 + static_cast<unsigned>(*c - '0');
  }
  if (count == 0 || count > kMaxThreads)
    fatal_error("ULVO_THREADS must be a whole number from 1 to %u, not \"%.40s\"\n",
                kMaxThreads, value);
  return count;
}

}  // namespace ulvo
