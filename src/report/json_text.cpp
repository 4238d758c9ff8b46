#include "report/json_text.h"

#include <cmath>
#include <cstring>

#include "model/cell_text.h"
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
  char text[kShortestNumberCapacity];
  const int length = shortest_number_text(value, text);
  std::fwrite(text, 1, static_cast<std::size_t>(length), out);
}

void json_number_text(double value, char (&text)[kJsonNumberCapacity]) {
  static_assert(kJsonNumberCapacity > kShortestNumberCapacity);
  if (!std::isfinite(value)) {
    std::snprintf(text, kJsonNumberCapacity, "null");
    return;
  }
  char digits[kShortestNumberCapacity];
  const int length = shortest_number_text(value, digits);
  std::snprintf(text, kJsonNumberCapacity, "%.*s", length, digits);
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
