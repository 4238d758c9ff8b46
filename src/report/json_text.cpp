#include "report/json_text.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace ulvo {

namespace {

// The length of the valid UTF-8 sequence at `text` (at most `left` bytes),
// or 0 when the bytes there are not one: a stray continuation byte, a
// sequence cut short, an overlong form, a surrogate or a code point above
// U+10FFFF (RFC 3629, section 4).
std::size_t utf8_sequence_length(const unsigned char* text, std::size_t left) {
  const unsigned char lead = text[0];
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    return 0;
  }
  if (left < length || text[1] < low || text[1] > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (text[i] < 0x80 || text[i] > 0xBF) return 0;
  return length;
}

}  // namespace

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
  const std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
  std::fwrite(text, 1, static_cast<std::size_t>(result.ptr - text), out);
}

}  // namespace ulvo
