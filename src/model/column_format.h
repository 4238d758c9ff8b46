// A column's format: "W.D" (one digit of field width, a point, one digit of
// decimals) for a fixed-point number, then a literal suffix such as " mm".
// SHOW accepts a format only in this form, the default columns use it, and
// the cell text is made from it.
#pragma once

#include <cstring>

namespace ulvo {

// The format of a column that gives none, and of the default dimension and
// definition columns.
constexpr const char* kDefaultColumnFormat = "7.3";
// The default columns of turns and resistance.
constexpr const char* kTwoDecimalsFormat = "7.2";
// The plain-text width of a column with the inductance printer ("125.00 uH").
constexpr int kInductanceColumnWidth = 10;

// The SI printer: "FORMAT SI" writes this many significant figures, and a
// count written after SI may be from 1 to 9.
constexpr int kDefaultSignificantFigures = 4;
constexpr int kMaxSignificantFigures = 9;

// The longest cell of the SI printer between pico and giga, so that the
// plain-text column is wide enough before its first row: a sign, the
// mantissa in [1, 1000) (three digits, or the figures and a point: "999",
// "1.23", "999.9"), a blank, the prefix (or a blank in its place) and the
// unit. A value beyond that range is written in exponent form and is wider.
inline int si_column_width(int figures, const char* unit) {
  const int mantissa = figures + 1 > 3 ? figures + 1 : 3;
  return 1 + mantissa + 2 + static_cast<int>(std::strlen(unit));
}

// The number part "W.D" is this long; the suffix follows it.
constexpr int kNumberPartLength = 3;

inline bool is_format_digit(char c) { return c >= '0' && c <= '9'; }

// Whether the format starts with digit '.' digit.
inline bool is_column_format(const char* format) {
  return is_format_digit(format[0]) && format[1] == '.' && is_format_digit(format[2]);
}

// The field width W plus the suffix's length: the narrowest a value's text
// can be (a wider number widens it). Only for formats is_column_format
// accepts.
inline int column_format_width(const char* format) {
  return (format[0] - '0') + static_cast<int>(std::strlen(format)) - kNumberPartLength;
}

}  // namespace ulvo
