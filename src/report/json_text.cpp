/*
 * Turns strings and doubles into JSON text and reads the numbers back. Finite doubles go through
 * shortest_number_text in both families of writers; they differ in the rest, null in the plain one
 * and a quoted word in the carried one. The carried words sit in a single table shared by writer
 * and reader, so the two agree.
 */
#include "report/json_text.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "model/cell_text.h"
#include "model/utf8.h"

namespace ulvo {

// The length is explicit, so a zero byte inside the text is escaped like other control characters
// and does not end it.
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
  // The precision bounds the copy to length characters, and snprintf adds the terminator.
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

namespace {

// The strings of the values JSON has no number for, in the order
// non_finite_form looks them up.
constexpr const char* kNonFiniteForms[] = {"\"inf\"", "\"-inf\"", "\"nan\"", "\"-nan\""};

// The value must not be finite: anything but an infinity is taken for a NaN. The result indexes
// kNonFiniteForms and is what non_finite_value decodes, so the three change together.
int non_finite_form(double value) {
  if (std::isinf(value)) return value > 0 ? 0 : 1;
  return std::signbit(value) ? 3 : 2;
}

double non_finite_value(int form) {
  switch (form) {
    case 0: return std::numeric_limits<double>::infinity();
    case 1: return -std::numeric_limits<double>::infinity();
    case 2: return std::numeric_limits<double>::quiet_NaN();
    default: return std::copysign(std::numeric_limits<double>::quiet_NaN(), -1.0);
  }
}

}  // namespace

void json_carried_number_text(double value, char (&text)[kJsonNumberCapacity]) {
  if (std::isfinite(value)) {
    json_number_text(value, text);
    return;
  }
  std::snprintf(text, kJsonNumberCapacity, "%s", kNonFiniteForms[non_finite_form(value)]);
}

void write_json_carried_numbers(std::FILE* out, std::span<const double> values) {
  std::fputc('[', out);
  char text[kJsonNumberCapacity];
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) std::fputs(", ", out);
    json_carried_number_text(values[i], text);
    std::fputs(text, out);
  }
  std::fputc(']', out);
}

// strtod reads the shortest text back to the very double it came from.
const char* read_json_carried_number(const char* text, double& value, bool* was_null) {
  // was_null is set here but not cleared elsewhere in the function, so the caller gives it a
  // starting value.
  if (std::strncmp(text, "null", 4) == 0) {
    value = std::numeric_limits<double>::quiet_NaN();
    if (was_null != nullptr) *was_null = true;
    return text + 4;
  }
  if (*text == '"') {
    // The quotes are part of the forms, so "inf" cannot match the start of a longer word such as
    // "infinite".
    for (int form = 0; form < 4; ++form) {
      const std::size_t length = std::strlen(kNonFiniteForms[form]);
      if (std::strncmp(text, kNonFiniteForms[form], length) == 0) {
        value = non_finite_value(form);
        return text + length;
      }
    }
    return nullptr;
  }
  // A JSON number: a sign, digits, a fraction, an exponent; never "inf" or
  // a hexadecimal form, which strtod would take too.
  if (!(*text == '-' || (*text >= '0' && *text <= '9'))) return nullptr;
  // The index is 1 after a minus and 0 otherwise: -5 is tested at the 5, while -inf is refused at
  // the i.
  if (text[*text == '-'] < '0' || text[*text == '-'] > '9') return nullptr;
  char* end = nullptr;
  value = std::strtod(text, &end);
  // 1e999 overflows to infinity and is refused here; value has been overwritten by then.
  if (end == text || !std::isfinite(value)) return nullptr;
  // For 0x1F strtod takes all four characters, and the x is refused here.
  for (const char* c = text; c < end; ++c)
    if (std::strchr("0123456789+-.eE", *c) == nullptr) return nullptr;
  return end;
}

}  // namespace ulvo
