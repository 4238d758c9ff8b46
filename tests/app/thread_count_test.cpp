// ULVO_THREADS: unset or empty means one thread per CPU, a positive whole
// number that many, anything else a clear error.
#include "app/thread_count.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "app/run.h"
#include "model/error.h"
#include "support/test_support.h"

namespace ulvo {
namespace {

TEST(ThreadCount, ReadsAPositiveWholeNumber) {
  struct Case {
    const char* value;
    unsigned threads;
  };
  const Case cases[] = {
      {nullptr, 0}, {"", 0}, {"1", 1}, {"2", 2}, {"16", 16}, {"007", 7}, {"1024", 1024},
  };
  for (const Case& c : cases)
    EXPECT_EQ(thread_count_from_environment(c.value), c.threads) << (c.value ? c.value : "unset");
}

TEST(ThreadCount, RefusesAnythingElse) {
  for (const char* value : {"0", "-1", "+2", " 2", "2 ", "two", "1.5", "1025",
                            "99999999999999999999999"}) {
    try {
      thread_count_from_environment(value);
      ADD_FAILURE() << "accepted \"" << value << "\"";
    } catch (const UlvoError& error) {
      EXPECT_EQ(std::string(error.what()),
                std::string("ULVO_THREADS must be a whole number from 1 to 1024, not \"") +
                    value + "\"\n");
    }
  }
}

TEST(ThreadCount, AWrongValueEndsTheRunBeforeTheInputIsRead) {
  // The input has an error of its own; the variable's is the one reported.
  const char* before = std::getenv("ULVO_THREADS");
  const std::string saved = before != nullptr ? before : "";
  setenv("ULVO_THREADS", "many", 1);
  std::istringstream input("A { radius 0.1 height 0 turns 1 }\n");
  int status = 0;
  const std::string err = test_support::capture_output([&](std::FILE* stream) {
    const char* argv[] = {"ulvo"};
    status = run_program(1, argv, input, stream, stream);
  });
  if (before != nullptr)
    setenv("ULVO_THREADS", saved.c_str(), 1);
  else
    unsetenv("ULVO_THREADS");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err, "ERROR: ULVO_THREADS must be a whole number from 1 to 1024, not \"many\"\n");
}

}  // namespace
}  // namespace ulvo
