#include "model/cell_text.h"

#include <cstdio>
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

}  // namespace

int format_column_value(const Column& column, double value,
                        char (&text)[kCellCapacity]) {
  char conversion[8];
  number_conversion(column.format, conversion);
  const int length = stored_length(std::snprintf(text, sizeof text, conversion, value));
  return append_suffix(column.format, text, length);
}

int column_suffix(const Column& column, char (&text)[kCellCapacity]) {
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
  return format_column_value(column, value, text);
}

}  // namespace ulvo
