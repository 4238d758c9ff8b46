// The text of one result cell, formatted once into a buffer so that a row can
// be computed whole before any of it is written: a column value in its
// column's format, an inductance in a unit chosen by its magnitude, or a
// value with an SI prefix and its unit.
#pragma once

#include <cstddef>

#include "model/records.h"

namespace ulvo {

// Room for any cell text without cutting it. The largest is a column value: a
// fixed-point number of one digit of width and one of decimals (at most
// 1 + 309 + 1 + 9 characters, for the largest double with 9 decimals),
// followed by a suffix of at most kFormatCapacity - 4 characters.
constexpr int kCellCapacity = 1088;
static_assert(kCellCapacity > 1 + 309 + 1 + 9 + (kFormatCapacity - 4),
              "a column value must fit its cell buffer whole");

// How inductances are written: by magnitude in uH, mH or H for people, or in
// henries in exponent form for the machine-read formats (CSV and SSV), so
// that every value of a column has one unit. The SI printer follows the same
// choice: an SI prefix for people, the number in base units at full
// precision for the machine-read formats.
enum class InductanceText { BY_MAGNITUDE, HENRIES };

// The shortest decimal text that reads back to the same double ("inf",
// "-inf", "nan" for those). Returns the length.
constexpr int kShortestNumberCapacity = 32;
int shortest_number_text(double value, char (&text)[kShortestNumberCapacity]);

// A value with `figures` significant figures (1 to 9) and an SI prefix from
// p to G, so that the mantissa lies in [1, 1000), then a blank, the prefix
// and the unit: "1.230 nH", "63.70 mohm". Without a prefix a blank stands in
// its place ("1.000  H"), so that the units of a column line up. Beyond p..G
// the number is in exponent form ("1.230e-15  H"); zero is "0.000  H", and
// infinities and NaN are "inf", "-inf" and "nan" in the number's place.
// Returns the length.
int format_si(double value, int figures, const char* unit, char (&text)[kCellCapacity]);

// A value in a column's format: "W.D" for a fixed-point number of width W
// with D decimals, then a literal suffix such as " mm". Returns the length.
int format_column_value(const Column& column, double value,
                        char (&text)[kCellCapacity]);

// The literal suffix of a column's format as a value prints it (" mm",
// "%" for "%%"); for the SI printer, a blank and the column's unit. Returns
// the length.
int column_suffix(const Column& column, char (&text)[kCellCapacity]);

// An inductance in henries, as `style` says. Returns the length.
int format_inductance(double henries, InductanceText style,
                      char (&text)[kCellCapacity]);

// The cell of a column: its inductance printer, its SI printer or its format.
int format_cell(const Column& column, double value, InductanceText style,
                char (&text)[kCellCapacity]);

}  // namespace ulvo
