// The line reader and the scanning operations of the input language. There
// is no token stream: each statement handler asks at the cursor whether a
// keyword, character, name or quoted text comes next, and a failed question
// leaves the cursor where it was.
#pragma once

#include <istream>

namespace ulvo {

// A line is read in pieces of at most 498 characters (line break included
// when it fits); each piece counts as one line.
constexpr int kLineCapacity = 500;
constexpr int kLineReadLimit = 498;

class Lexer {
 public:
  explicit Lexer(std::istream& input);

  // Resets to the state before the first line: empty line, line 0.
  void reset();

  bool read_line();
  void skip_blanks();
  static bool is_delimiter(char c);
  // Reads a name (a letter, then letters, digits and "_"), upper-cased, into
  // a buffer of kNameCapacity; returns its length, 0 when none starts here.
  // A name that would not fit is refused with an input error.
  int read_word(char* buffer);
  char expect_char(char c);
  // Reads a quoted text into a buffer of the given capacity; returns its
  // length, 0 when none starts here or when it is empty. `what` names the
  // text in the error for one that would not fit ("heading", "format").
  int read_quoted(char* buffer, int capacity, const char* what);
  bool match_keyword(const char* keyword);

  // Ends the run with "input file, line N: " in front of the message.
  [[noreturn]] void input_error(const char* format, ...) const
      __attribute__((format(printf, 2, 3)));

  // The number conversion of the expression parser reads at the cursor.
  const char* cursor() const { return line_buffer_ + cursor_; }
  void advance(int count) { cursor_ += count; }

  int line_number() const { return line_number_; }
  bool end_of_input() const { return end_of_input_; }

 private:
  std::istream& input_;
  char line_buffer_[kLineCapacity];
  int cursor_ = 0;
  // Counts every successful read; wider than the 16 bits of old so that an
  // input of more than 32767 lines still reports the right line.
  int line_number_ = 0;
  bool end_of_input_ = false;
};

}  // namespace ulvo
