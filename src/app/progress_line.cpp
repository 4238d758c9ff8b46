/*
 * Counts the steps of a run and shows them on one terminal line that is redrawn in place.
 * ProgramWatch passes finished steps to advance, which decides by the clock whether to draw, and
 * then turns a pending stop signal into an exception. The visible_ flag records whether a line is
 * on the screen, so erasing does nothing when there is none.
 */
#include "app/progress_line.h"

#include <cmath>

#include "app/stop_signals.h"

namespace ulvo {

namespace {

// Quiet for the first second (most runs are over by then), then at most
// four redraws a second.
constexpr double kFirstDrawSeconds = 1.0;
constexpr double kRedrawSeconds = 0.25;
// Carriage return to the start of the line; "erase to the end of the line"
// removes what a longer earlier text left behind.
constexpr char kEraseLine[] = "\r\033[K";

double seconds_between(std::chrono::steady_clock::time_point from,
                       std::chrono::steady_clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

void format_duration(char* text, std::size_t capacity, double seconds) {
  // Rounded before the unit is chosen, so 59.7 seconds reads "1m 00s" and not "60s". 3725 seconds
  // gives "1h 02m", its last 5 seconds dropped.
  const double rounded = std::floor(seconds + 0.5);
  // Written as a negation so that NaN, which fails every comparison, lands here too.
  if (!(rounded < 1e7)) {
    std::snprintf(text, capacity, "a long time");
  } else if (rounded < 60) {
    std::snprintf(text, capacity, "%.0fs", rounded);
  } else if (rounded < 3600) {
    std::snprintf(text, capacity, "%.0fm %02.0fs", std::floor(rounded / 60),
                  std::fmod(rounded, 60));
  } else {
    std::snprintf(text, capacity, "%.0fh %02.0fm", std::floor(rounded / 3600),
                  std::floor(std::fmod(rounded, 3600) / 60));
  }
}

}  // namespace

void format_progress(char* text, std::size_t capacity, const char* unit,
                     std::uint64_t done, std::uint64_t total,
                     double elapsed_seconds) {
  const double rate = elapsed_seconds > 0 ? static_cast<double>(done) / elapsed_seconds : 0.0;
  char rate_text[32];
  std::snprintf(rate_text, sizeof rate_text, rate >= 10 ? "%.0f" : "%.2f", rate);
  if (total == 0) {
    std::snprintf(text, capacity, "%s %llu, %s %s/s", unit,
                  static_cast<unsigned long long>(done), rate_text, unit);
    return;
  }
  // Rounded down, so 4999 of 5000 shows 99% and 100% waits for the last step.
  const double percent =
      std::floor(100.0 * static_cast<double>(done) / static_cast<double>(total));
  char left[32] = "?";
  // If more steps are done than expected, the unsigned subtraction would wrap to a huge number;
  // the time left stays "?" instead.
  if (rate > 0 && done <= total)
    format_duration(left, sizeof left, static_cast<double>(total - done) / rate);
  std::snprintf(text, capacity, "%s %llu of %llu (%.0f%%), %s %s/s, %s left", unit,
                static_cast<unsigned long long>(done),
                static_cast<unsigned long long>(total), percent, rate_text, unit, left);
}

// last_draw_ copies start_, which works because the class declares start_ first.
ProgressLine::ProgressLine(std::FILE* err, bool enabled,
                           bool shares_terminal_with_output)
    : err_(err),
      enabled_(enabled),
      shares_terminal_(shares_terminal_with_output),
      start_(Clock::now()),
      last_draw_(start_) {}

void ProgressLine::advance(std::uint64_t count) {
  done_ += count;
  if (!enabled_) return;
  const Clock::time_point now = Clock::now();
  // Time is looked at only when steps finish, so during one long step the line keeps its old text.
  if (seconds_between(start_, now) < kFirstDrawSeconds ||
      seconds_between(last_draw_, now) < kRedrawSeconds)
    return;
  draw(now);
}

void ProgressLine::before_output() {
  if (shares_terminal_) erase();
}

void ProgressLine::erase() {
  if (!visible_) return;
  std::fputs(kEraseLine, err_);
  std::fflush(err_);
  visible_ = false;
}

void ProgressLine::draw(Clock::time_point now) {
  char text[160];
  format_progress(text, sizeof text, unit_, done_, total_, seconds_between(start_, now));
  // No newline is written, so the cursor stays on this line for the next draw or erase to
  // overwrite.
  std::fprintf(err_, "\r%s\033[K", text);
  std::fflush(err_);
  visible_ = true;
  last_draw_ = now;
}

void ProgramWatch::steps_done(std::uint64_t count) {
  line_.advance(count);
  // Zero means no signal. The steps are counted before the throw.
  if (int signal_number = stop_signal_received()) throw Interrupted{signal_number};
}

}  // namespace ulvo
