#include "lang/lexer.h"

#include <cstdarg>
#include <cstdio>

#include "model/error.h"
#include "model/records.h"

namespace ulvo {

namespace {

// ASCII classes; bytes above 127 belong to none of them.
bool is_white(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char to_upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

}  // namespace

Lexer::Lexer(std::istream& input) : input_(input) { reset(); }

void Lexer::reset() {
  line_buffer_[0] = '\0';
  cursor_ = 0;
  line_number_ = 0;
  end_of_input_ = false;
}

bool Lexer::read_line() {
  cursor_ = 0;
  line_buffer_[0] = '\0';
  int length = 0;
  while (length < kLineReadLimit) {
    int c = input_.get();
    if (c == std::char_traits<char>::eof()) break;
    // A NUL byte would end the line text silently and hide the rest of the
    // line; it never belongs in an input, so it is refused outright.
    if (c == '\0') {
      ++line_number_;
      input_error("input contains a NUL byte");
    }
    line_buffer_[length++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  line_buffer_[length] = '\0';
  if (length == 0) {
    end_of_input_ = true;
    return false;
  }
  ++line_number_;
  return true;
}

void Lexer::skip_blanks() {
  for (;;) {
    char c = line_buffer_[cursor_];
    if (c == '\0') {
      if (!read_line()) return;
    } else if (is_white(c)) {
      ++cursor_;
    } else if (c == ';') {
      line_buffer_[cursor_] = '\0';  // the rest of the line is a comment
    } else {
      return;
    }
  }
}

bool Lexer::is_delimiter(char c) {
  return c == '\0' || is_white(c) || c == '(' || c == ')' || c == '[' ||
         c == ']' || c == '{' || c == '}';
}

int Lexer::read_word(char* buffer) {
  skip_blanks();
  int length = 0;
  if (is_letter(line_buffer_[cursor_])) {
    int end = cursor_;
    while (is_letter(line_buffer_[end]) || is_digit(line_buffer_[end]) ||
           line_buffer_[end] == '_')
      ++end;
    if (end - cursor_ >= kNameCapacity)
      input_error("name longer than %d characters", kNameCapacity - 1);
    while (cursor_ < end) buffer[length++] = to_upper(line_buffer_[cursor_++]);
  }
  buffer[length] = '\0';
  return length;
}

char Lexer::expect_char(char c) {
  skip_blanks();
  if (line_buffer_[cursor_] != c || c == '\0') return 0;
  ++cursor_;
  return c;
}

int Lexer::read_quoted(char* buffer, int capacity, const char* what) {
  if (!expect_char('"')) return 0;
  int end = cursor_;
  while (line_buffer_[end] != '"' && line_buffer_[end] != '\0') ++end;
  if (line_buffer_[end] == '\0') input_error("unterminated string");
  int length = end - cursor_;
  if (length >= capacity)
    input_error("%s longer than %d characters", what, capacity - 1);
  for (int i = 0; i < length; ++i) buffer[i] = line_buffer_[cursor_ + i];
  buffer[length] = '\0';
  cursor_ = end + 1;
  return length;
}

bool Lexer::match_keyword(const char* keyword) {
  skip_blanks();
  int i = 0;
  for (; keyword[i] != '\0'; ++i) {
    char c = line_buffer_[cursor_ + i];
    if (c == '\0' || to_upper(c) != to_upper(keyword[i])) return false;
  }
  if (!is_delimiter(line_buffer_[cursor_ + i])) return false;
  cursor_ += i;
  return true;
}

void Lexer::input_error(const char* format, ...) const {
  char text[kMessageCapacity];
  std::va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  fatal_error("input file, line %d: %s\n", line_number_, text);
}

}  // namespace ulvo
