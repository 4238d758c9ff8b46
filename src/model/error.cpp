#include "model/error.h"

#include <cstdio>
#include <cstring>
#include <cstddef>

namespace ulvo {

UlvoError::UlvoError(const char* text) {
  const std::size_t length = std::strlen(text);
  std::snprintf(text_, sizeof text_, "%s", text);
  // A cut message still ends its line.
  if (length >= sizeof text_ && text[length - 1] == '\n')
    text_[sizeof text_ - 2] = '\n';
}

namespace {

// Appends to a bounded text, keeping it terminated.
struct MessageText {
  char* text;
  std::size_t length = 0;
  void add(const char* piece_format, ...) __attribute__((format(printf, 2, 3))) {
    if (length >= kMessageCapacity - 1) return;
    std::va_list args;
    va_start(args, piece_format);
    int written = std::vsnprintf(text + length, kMessageCapacity - length,
                                 piece_format, args);
    va_end(args);
    if (written > 0) length += static_cast<std::size_t>(written);
    if (length > kMessageCapacity - 1) length = kMessageCapacity - 1;
  }
};

// One printf conversion of a message format: the text from "%" to the
// conversion letter, and the "*" widths, read from the arguments, that go
// before its value.
struct Directive {
  char text[32] = {'%'};
  std::size_t length = 1;
  int star_values[2] = {0, 0};
  int stars = 0;
  char conversion = '\0';  // '\0': the format ended inside the directive
  bool is_long = false;
};

// Reads the directive whose "%" is at `percent`; returns where it ends (its
// conversion letter, or the format's terminating '\0').
const char* read_directive(const char* percent, Directive& directive, std::va_list* args) {
  const char* c = percent + 1;
  while (*c != '\0' && std::strchr("-+ #0123456789.*hlLqjzt", *c)) {
    if (*c == '*' && directive.stars < 2) directive.star_values[directive.stars++] = va_arg(*args, int);
    if (directive.length < sizeof directive.text - 2) directive.text[directive.length++] = *c;
    ++c;
  }
  if (*c == '\0') return c;
  directive.conversion = *c;
  directive.text[directive.length++] = *c;
  directive.text[directive.length] = '\0';
  directive.is_long = std::strstr(directive.text, "l") != nullptr ||
                      std::strstr(directive.text, "z") != nullptr;
  return c;
}

// Fetches the directive's argument with its own type and appends it; a text
// argument longer than kMessageNameLength is shortened first.
void add_argument(MessageText& out, const Directive& directive, std::va_list* args) {
  // snprintf is handed the conversion as ulvo's own code wrote it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
  auto add_value = [&](auto value) {
    if (directive.stars == 2)
      out.add(directive.text, directive.star_values[0], directive.star_values[1], value);
    else if (directive.stars == 1)
      out.add(directive.text, directive.star_values[0], value);
    else
      out.add(directive.text, value);
  };
  switch (directive.conversion) {
    case '%':
      out.add("%%");
      break;
    case 's': {
      const char* argument = va_arg(*args, const char*);
      char shortened[kMessageNameLength + 4];
      if (std::strlen(argument) > static_cast<std::size_t>(kMessageNameLength)) {
        std::snprintf(shortened, sizeof shortened, "%.*s...", kMessageNameLength,
                      argument);
        argument = shortened;
      }
      add_value(argument);
      break;
    }
    case 'c':
    case 'd':
    case 'i':
      if (directive.is_long) add_value(va_arg(*args, long)); else add_value(va_arg(*args, int));
      break;
    case 'u':
    case 'x':
    case 'X':
    case 'o':
      if (directive.is_long) add_value(va_arg(*args, unsigned long));
      else add_value(va_arg(*args, unsigned));
      break;
    case 'p':
      add_value(va_arg(*args, void*));
      break;
    default:  // e, f, g, a and their capitals
      add_value(va_arg(*args, double));
      break;
  }
#pragma GCC diagnostic pop
}

}  // namespace

// The format is walked one conversion at a time, so that each argument is
// fetched with its own type and a text argument can be shortened before it
// is written. The conversions are those of printf; "*" widths are read too.
void format_message(char* text, const char* format, std::va_list args) {
  std::va_list rest;
  va_copy(rest, args);
  MessageText out{text};
  text[0] = '\0';
  const char* plain = format;
  for (const char* c = format; *c != '\0'; ++c) {
    if (*c != '%') continue;
    out.add("%.*s", static_cast<int>(c - plain), plain);
    Directive directive;
    const char* end = read_directive(c, directive, &rest);
    if (*end == '\0') {
      plain = end;
      c = end - 1;
      continue;
    }
    add_argument(out, directive, &rest);
    plain = end + 1;
    c = end;
  }
  va_end(rest);
  out.add("%s", plain);
  // A cut message still ends its line.
  const std::size_t format_length = std::strlen(format);
  if (out.length == kMessageCapacity - 1 && format_length > 0 &&
      format[format_length - 1] == '\n')
    text[kMessageCapacity - 2] = '\n';
}

void vfatal_error(const char* format, std::va_list args) {
  char text[kMessageCapacity];
  format_message(text, format, args);
  throw UlvoError(text);
}

void fatal_error(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  vfatal_error(format, args);
}

void check_output_written(std::FILE* out) {
  if (std::ferror(out)) fatal_error("cannot write the output\n");
}

}  // namespace ulvo
