#include "lang/lexer.h"

#include <cstdarg>
#include <cstdio>
#include <string>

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
  line_.clear();
  cursor_ = 0;
  line_number_ = 0;
  end_of_input_ = false;
}

// Editors on some systems begin a UTF-8 file with a byte order mark; it is
// no part of the text.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

bool Lexer::read_line() {
  cursor_ = 0;
  line_.clear();
  if (!std::getline(input_, line_)) {
    end_of_input_ = true;
    return false;
  }
  // The last line of an input without a final line break has none.
  if (!input_.eof()) line_ += '\n';
  ++line_number_;
  // A NUL byte would end the line text silently and hide the rest of the
  // line; it never belongs in an input, so it is refused outright.
  if (line_.find('\0') != std::string::npos)
    input_error("input contains a NUL byte");
  if (line_number_ == 1 && line_.starts_with(kByteOrderMark))
    line_.erase(0, sizeof kByteOrderMark - 1);
  return true;
}

void Lexer::skip_blanks() {
  for (;;) {
    char c = line_[cursor_];
    if (c == '\0') {
      if (!read_line()) return;
    } else if (is_white(c)) {
      ++cursor_;
    } else if (c == ';') {
      line_.resize(cursor_);  // the rest of the line is a comment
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
  if (is_letter(line_[cursor_])) {
    std::size_t end = cursor_;
    while (is_letter(line_[end]) || is_digit(line_[end]) ||
           line_[end] == '_')
      ++end;
    if (end - cursor_ >= kNameCapacity)
      input_error("name longer than %d characters", kNameCapacity - 1);
    while (cursor_ < end) buffer[length++] = to_upper(line_[cursor_++]);
  }
  buffer[length] = '\0';
  return length;
}

char Lexer::expect_char(char c) {
  skip_blanks();
  if (line_[cursor_] != c || c == '\0') return 0;
  ++cursor_;
  return c;
}

int Lexer::read_quoted(char* buffer, int capacity, const char* what) {
  if (!expect_char('"')) return 0;
  std::size_t end = cursor_;
  while (line_[end] != '"' && line_[end] != '\0') ++end;
  if (line_[end] == '\0') input_error("unterminated string");
  std::size_t length = end - cursor_;
  if (length >= static_cast<std::size_t>(capacity))
    input_error("%s longer than %d characters", what, capacity - 1);
  for (std::size_t i = 0; i < length; ++i) buffer[i] = line_[cursor_ + i];
  buffer[length] = '\0';
  cursor_ = end + 1;
  return static_cast<int>(length);
}

bool Lexer::match_keyword(const char* keyword) {
  skip_blanks();
  std::size_t i = 0;
  for (; keyword[i] != '\0'; ++i) {
    char c = line_[cursor_ + i];
    if (c == '\0' || to_upper(c) != to_upper(keyword[i])) return false;
  }
  if (!is_delimiter(line_[cursor_ + i])) return false;
  cursor_ += i;
  return true;
}

std::string input_error_lead(int line_number) {
  return "input file, line " + std::to_string(line_number) + ": ";
}

// The message's own names are shortened as it is formatted; the finished
// text is then put behind the line number whole.
void Lexer::input_error(const char* format, ...) const {
  char text[kMessageCapacity];
  std::va_list args;
  va_start(args, format);
  format_message(text, format, args);
  va_end(args);
  const std::string message = input_error_lead(line_number_) + text + "\n";
  throw UlvoError(message.c_str());
}

}  // namespace ulvo
