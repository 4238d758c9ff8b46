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
