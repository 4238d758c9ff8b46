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
#if defined(__EMSCRIPTEN__)
  // The page's build: its C++ library has no to_chars for a double. The
  // fewest significant digits that read back as the same double, written as
  // to_chars writes them: plain or with an exponent, whichever is shorter
  // (plain on a tie).
  char scientific[32];
  int digits = 1;
  for (; digits < 17; ++digits) {
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, value);
    if (std::strtod(scientific, nullptr) == value) break;
  }
  const int scientific_length =
      std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, value);
  const int exponent = std::atoi(std::strchr(scientific, 'e') + 1);
  // A whole number is written plain as the double's exact value, as
  // to_chars writes it.
  char plain[32];
  const int plain_length = std::snprintf(plain, sizeof plain, "%.*f",
                                         exponent < digits - 1 ? digits - 1 - exponent : 0, value);
  if (plain_length <= scientific_length)
    std::fwrite(plain, 1, static_cast<std::size_t>(plain_length), out);
  else
    std::fwrite(scientific, 1, static_cast<std::size_t>(scientific_length), out);
#else
  char text[32];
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
