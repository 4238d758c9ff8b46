// The one error type of ulvo. The code that finds a failure formats the
// message and throws; run_program() catches it, flushes standard output and
// writes "ERROR: " and the message to standard error, which ends the run.
// A few callers catch it to ask whether something can be computed at all
// and go on without it (the row count of a sweep, report/sweep_count.cpp;
// the profile's step count, app/run_modes.cpp; the Python helpers' check of
// a value, python/coil_helpers.cpp); the Python module turns the rest into
// Python exceptions.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <exception>

namespace ulvo {

// Names in messages are shortened so that the reason always fits: a text
// argument (%s) longer than kMessageNameLength characters is written as its
// first kMessageNameLength characters and "...". The fixed texts that are
// passed as arguments are all shorter than that.
constexpr int kMessageNameLength = 40;
// Room for every message whole: its own words, a few shortened names and the
// line number in front of an input error. A text that would still be longer
// is cut, never written past the buffer, and keeps its final line break.
constexpr int kMessageCapacity = 400;

// What a run that ran out of memory (std::bad_alloc) ends with.
constexpr char kOutOfMemoryMessage[] = "not enough memory";

class UlvoError : public std::exception {
 public:
  explicit UlvoError(const char* text);
  const char* what() const noexcept override { return text_; }

 private:
  char text_[kMessageCapacity];
};

// Formats like printf (the format is always one of ulvo's own texts) and
// throws. Adds no line break: messages that end a line carry their own "\n".
[[noreturn]] void fatal_error(const char* format, ...)
    __attribute__((format(printf, 1, 2)));
[[noreturn]] void vfatal_error(const char* format, std::va_list args);

// Formats like vsnprintf into text (of kMessageCapacity characters), with
// long text arguments shortened as above.
void format_message(char* text, const char* format, std::va_list args);

// Ends the run with "cannot write the output" when a write to `out` has
// failed (a full disk, /dev/full, a closed descriptor): a run whose output
// was lost must not end as a success. Checks the stream's error flag only;
// flushing is the caller's business.
void check_output_written(std::FILE* out);

}  // namespace ulvo
