#include "model/cell_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/column_format.h"

namespace ulvo {

namespace {

// The number part "W.D" of a column format as printf's fixed-point
// conversion: "7.3" is "%7.3f". A format of another form (SHOW lets none
// through) converts as the default does, so nothing a user wrote can make
// printf read an argument that is not there or convert anything but the one
// double.
void number_conversion(const char* format, char (&conversion)[8]) {
  const char* number_part = is_column_format(format) ? format : kDefaultColumnFormat;
  conversion[0] = '%';
  std::memcpy(conversion + 1, number_part, kNumberPartLength);
  conversion[1 + kNumberPartLength] = 'f';
  conversion[2 + kNumberPartLength] = '\0';
}

// snprintf's result as the length actually stored.
int stored_length(int length) {
  if (length < 0) return 0;
  return length > kCellCapacity - 1 ? kCellCapacity - 1 : length;
}

// The suffix is literal text, except that "%%" prints one "%" as printf
// would, so a suffix written for printf ("%%") prints the same; any other
// "%" is printed as it stands. Appended at `length`; returns the
// new length.
int append_suffix(const char* format, char (&text)[kCellCapacity], int length) {
  const std::size_t format_length = strnlen(format, kFormatCapacity);
  for (std::size_t i = kNumberPartLength; i < format_length && length < kCellCapacity - 1;
       ++i) {
    if (format[i] == '%' && i + 1 < format_length && format[i + 1] == '%') {
      ++i;
    }
    text[length++] = format[i];
  }
  text[length] = '\0';
  return length;
}

// The SI prefixes by power of a thousand, from 10^-12 (pico) to 10^9
// (giga); a blank stands for none.
constexpr char kSiPrefixes[] = "pnum kMG";
constexpr int kLowestSiPower = -4;  // 1000^-4 = 10^-12
constexpr int kHighestSiPower = 3;

// floor(exponent / 3) for either sign.
int thousands_power(int exponent) {
  return exponent >= 0 ? exponent / 3 : -((2 - exponent) / 3);
}

int append_text(char (&text)[kCellCapacity], int length, const char* more) {
  const int written = std::snprintf(text + length, sizeof text - length, "%s", more);
  return stored_length(length + (written < 0 ? 0 : written));
}

// The number in exponent form, as printf writes it.
int exponent_form(double value, int figures, char (&text)[kCellCapacity]) {
  return stored_length(std::snprintf(text, sizeof text, "%.*e", figures - 1, value));
}

}  // namespace

int shortest_number_text(double value, char (&text)[kShortestNumberCapacity]) {
#if defined(__EMSCRIPTEN__)
  // The page's build: its C++ library has no to_chars for a double. The
  // fewest significant digits that read back as the same double, written as
  // to_chars writes them: plain or with an exponent, whichever is shorter
  // (plain on a tie).
  char scientific[kShortestNumberCapacity];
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
  const int plain_length = std::snprintf(text, sizeof text, "%.*f",
                                         exponent < digits - 1 ? digits - 1 - exponent : 0, value);
  if (plain_length <= scientific_length) return plain_length;
  std::memcpy(text, scientific, static_cast<std::size_t>(scientific_length) + 1);
  return scientific_length;
#else
  const std::to_chars_result result = std::to_chars(text, text + sizeof text - 1, value);
  *result.ptr = '\0';
  return static_cast<int>(result.ptr - text);
#endif
}

// The digits come from printf's exponent form, which rounds the binary value
// correctly to the figures asked for; the point is then moved by the
// exponent's remainder modulo 3. Rounding that carries into a new power of a
// thousand (999.96 at 4 figures) has already moved the exponent, so the
// mantissa stays below 1000.
int format_si(double value, int figures, const char* unit, char (&text)[kCellCapacity]) {
  if (figures < 1 || figures > kMaxSignificantFigures) figures = kDefaultSignificantFigures;
  char prefix = ' ';
  int length;
  if (std::isnan(value)) {
    length = append_text(text, 0, "nan");
  } else if (std::isinf(value)) {
    length = append_text(text, 0, value > 0 ? "inf" : "-inf");
  } else if (value == 0.0) {
    length = stored_length(std::snprintf(text, sizeof text, "%.*f", figures - 1, 0.0));
  } else {
    char digits[kCellCapacity];
    exponent_form(value, figures, digits);
    const char* exponent_mark = std::strchr(digits, 'e');
    const int exponent = std::atoi(exponent_mark + 1);
    const int power = thousands_power(exponent);
    if (power < kLowestSiPower || power > kHighestSiPower) {
      length = exponent_form(value, figures, text);
    } else {
      prefix = kSiPrefixes[power - kLowestSiPower];
      const int integer_digits = exponent - 3 * power + 1;  // 1 to 3
      length = 0;
      int digit = 0;
      for (const char* c = digits; c < exponent_mark; ++c) {
        if (*c == '-') {
          text[length++] = '-';
          continue;
        }
        if (*c == '.') continue;
        if (digit == integer_digits) text[length++] = '.';
        text[length++] = *c;
        ++digit;
      }
      for (; digit < integer_digits; ++digit) text[length++] = '0';
      text[length] = '\0';
    }
  }
  const char separator[3] = {' ', prefix, '\0'};
  length = append_text(text, length, separator);
  return append_text(text, length, unit);
}

int format_column_value(const Column& column, double value,
                        char (&text)[kCellCapacity]) {
  char conversion[8];
  number_conversion(column.format, conversion);
  const int length = stored_length(std::snprintf(text, sizeof text, conversion, value));
  return append_suffix(column.format, text, length);
}

int column_suffix(const Column& column, char (&text)[kCellCapacity]) {
  if (column.printer == CellPrinter::SI) {
    text[0] = ' ';
    text[1] = '\0';
    return append_text(text, 1, column.unit);
  }
  return append_suffix(column.format, text, 0);
}

// Inductances span many decades, so a readable table picks the unit by
// magnitude. Negative values are below 0.01 and so always come out in
// microhenries.
int format_inductance(double henries, InductanceText style,
                      char (&text)[kCellCapacity]) {
  int length;
  if (style == InductanceText::HENRIES) {
    length = std::snprintf(text, sizeof text, "%.4e", henries);
  } else if (henries < 0.01) {
    length = std::snprintf(text, sizeof text, "%.2f uH", henries * 1000000);
  } else if (henries < 1.0) {
    length = std::snprintf(text, sizeof text, "%.2f mH", henries * 1000);
  } else {
    length = std::snprintf(text, sizeof text, "%.3f H", henries);
  }
  length = stored_length(length);
  text[length] = '\0';
  return length;
}

int format_cell(const Column& column, double value, InductanceText style,
                char (&text)[kCellCapacity]) {
  if (column.printer == CellPrinter::INDUCTANCE)
    return format_inductance(value, style, text);
  if (column.printer == CellPrinter::SI) {
    if (style == InductanceText::BY_MAGNITUDE)
      return format_si(value, column.significant_figures, column.unit, text);
    char number[kShortestNumberCapacity];
    const int length = shortest_number_text(value, number);
    std::memcpy(text, number, static_cast<std::size_t>(length) + 1);
    return length;
  }
  return format_column_value(column, value, text);
}

}  // namespace ulvo
