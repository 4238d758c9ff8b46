// The line reader and the scanning operations of the input language. There
// is no token stream: each statement handler asks at the cursor whether a
// keyword, character, name or quoted text comes next, and a failed question
// leaves the cursor where it was.
#pragma once

#include <istream>
#include <string>

namespace ulvo {

// "input file, line N: ", what an error in the input begins with.
std::string input_error_lead(int line_number);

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

  // Ends the run with input_error_lead(line) in front of the message.
  [[noreturn]] void input_error(const char* format, ...) const
      __attribute__((format(printf, 2, 3)));

  // The number conversion of the expression parser reads at the cursor; the
  // text runs to the end of the line (or to a comment) and is terminated.
  const char* cursor() const { return line_.c_str() + cursor_; }
  void advance(int count) { cursor_ += count; }

  int line_number() const { return line_number_; }
  bool end_of_input() const { return end_of_input_; }

 private:
  std::istream& input_;
  // The current line, whole whatever its length, line break included; a
  // comment is cut off it when the cursor reaches its ";". Reading at
  // line_[line_.size()] gives the terminator.
  std::string line_;
  std::size_t cursor_ = 0;
  // Counts every successful read; an int, so that inputs of millions of
  // lines still report the right line.
  int line_number_ = 0;
  bool end_of_input_ = false;
};

}  // namespace ulvo
