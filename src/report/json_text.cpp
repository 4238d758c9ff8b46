#include "report/json_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "model/utf8.h"

namespace ulvo {

void write_json_string(std::FILE* out, const char* text, std::size_t length) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  std::fputc('"', out);
  for (std::size_t i = 0; i < length;) {
    const unsigned char c = bytes[i];
    if (c == '"' || c == '\\') {
      std::fputc('\\', out);
      std::fputc(c, out);
      ++i;
    } else if (c < 0x20) {
      switch (c) {
        case '\b': std::fputs("\\b", out); break;
        case '\f': std::fputs("\\f", out); break;
        case '\n': std::fputs("\\n", out); break;
        case '\r': std::fputs("\\r", out); break;
        case '\t': std::fputs("\\t", out); break;
        default: std::fprintf(out, "\\u%04x", c); break;
      }
      ++i;
    } else if (c < 0x80) {
      std::fputc(c, out);
      ++i;
    } else if (std::size_t sequence = utf8_sequence_length(bytes + i, length - i)) {
      std::fwrite(bytes + i, 1, sequence, out);
      i += sequence;
    } else {
      std::fprintf(out, "\\u%04x", c);
      ++i;
    }
  }
  std::fputc('"', out);
}

void write_json_string(std::FILE* out, const char* text) {
  write_json_string(out, text, std::strlen(text));
}

void write_json_number(std::FILE* out, double value) {
  if (!std::isfinite(value)) {
    std::fputs("null", out);
    return;
  }
  // Shortest round-trip form; 32 characters hold any double's.
  char text[32];
#if defined(__EMSCRIPTEN__)
  // The page's build: its C++ library has no to_chars for a double. The
  // fewest significant digits that read back as the same double, which is
  // the same number, if not always the same text, as to_chars writes.
  int length = 0;
  for (int digits = 1; digits <= 17; ++digits) {
    length = std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  std::fwrite(text, 1, static_cast<std::size_t>(length), out);
#else
  const std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
  std::fwrite(text, 1, static_cast<std::size_t>(result.ptr - text), out);
#endif
}

void write_json_numbers(std::FILE* out, std::span<const double> values) {
  std::fputc('[', out);
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) std::fputs(", ", out);
    write_json_number(out, values[i]);
  }
  std::fputc(']', out);
}

}  // namespace ulvo
