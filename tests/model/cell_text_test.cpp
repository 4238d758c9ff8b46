// The text of a result cell as the program makes it (format_cell): a column
// value in its "W.D" format with a literal suffix, an inductance in a unit
// chosen by its magnitude, or a value with an SI prefix. Every expected text
// is printf's %W.Df (or %.2f / %.3f / %.4e) or the SI rule worked out by
// hand.
#include "model/cell_text.h"

#include "model/column_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

namespace ulvo {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

Column column_with(const std::string& format, CellPrinter printer = CellPrinter::NONE) {
  Column column;
  std::snprintf(column.format, sizeof column.format, "%s", format.c_str());
  column.printer = printer;
  return column;
}

std::string cell(const Column& column, double value,
                 InductanceText style = InductanceText::BY_MAGNITUDE) {
  char text[kCellCapacity];
  const int length = format_cell(column, value, style, text);
  EXPECT_EQ(length, static_cast<int>(std::string(text).size()));
  return text;
}

TEST(FormatCell, ColumnValues) {
  struct Case {
    const char* format;
    double value;
    const char* expected;
  };
  const Case cases[] = {
      {"7.3", 1.5, "  1.500"},
      {"7.3", -1.5, " -1.500"},
      {"7.2", 2.25, "   2.25"},  // 2.25 is exact: no rounding question
      {"7.2", 0.125, "   0.12"},  // exactly half way: to even, as printf does
      {"0.3", 1.5, "1.500"},      // width 0: as wide as it takes
      {"3.0", 2.5, "  2"},        // no decimals, no point; half way to even
      {"9.9", 0.5, "0.500000000"},  // wider than the width: written whole
      {"5.1 mm", 12.34, " 12.3 mm"},
      {"7.3", 1e6, "1000000.000"},
      // A suffix is literal text; only "%%" collapses to "%".
      {"7.3%%", 1.5, "  1.500%"},
      {"7.3 %s", 1.5, "  1.500 %s"},
      {"7.3%n%d", 1.5, "  1.500%n%d"},
      {"7.3 100%%%", 1.5, "  1.500 100%%"},
      {"7.3%", 1.5, "  1.500%"},
      // Not numbers: printf's words, right-aligned in the width.
      {"7.3", kNaN, "    nan"},
      {"7.3", kInf, "    inf"},
      {"7.3 mm", -kInf, "   -inf mm"},
      // A number part SHOW would refuse converts as the default "7.3".
      {"*.*", 1.5, "  1.500"},
      {"12.3", 1.5, "  1.5003"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cell(column_with(c.format), c.value), c.expected) << '"' << c.format << '"';
}

TEST(FormatCell, InductancesByMagnitudeAndInHenries) {
  struct Case {
    double henries;
    InductanceText style;
    const char* expected;
  };
  constexpr InductanceText kPeople = InductanceText::BY_MAGNITUDE;
  constexpr InductanceText kHenries = InductanceText::HENRIES;
  const Case cases[] = {
      {0.000125, kPeople, "125.00 uH"},
      {0.00999, kPeople, "9990.00 uH"},
      {0.01, kPeople, "10.00 mH"},  // each threshold belongs to the upper unit
      {0.0123, kPeople, "12.30 mH"},
      {0.999, kPeople, "999.00 mH"},
      {1.0, kPeople, "1.000 H"},
      {2.5, kPeople, "2.500 H"},
      {0.0, kPeople, "0.00 uH"},
      {-0.02, kPeople, "-20000.00 uH"},  // negative: always microhenries
      {kNaN, kPeople, "nan H"},          // every comparison with NaN is false
      {kInf, kPeople, "inf H"},
      {-kInf, kPeople, "-inf uH"},
      {0.0123, kHenries, "1.2300e-02"},
      {2.5, kHenries, "2.5000e+00"},
      {kNaN, kHenries, "nan"},
  };
  // The inductance printer ignores the column's format.
  const Column column = column_with("7.3 mm", CellPrinter::INDUCTANCE);
  for (const Case& c : cases) EXPECT_EQ(cell(column, c.henries, c.style), c.expected) << c.henries;
}

Column si_column(int figures, const char* unit) {
  Column column;
  column.printer = CellPrinter::SI;
  column.significant_figures = static_cast<int16_t>(figures);
  column.unit = unit;
  return column;
}

// Mantissa in [1, 1000) with the figures asked for, then a blank, the prefix
// (a blank for none) and the unit.
TEST(FormatCell, SiPrefixes) {
  struct Case {
    double value;
    int figures;
    const char* unit;
    const char* expected;
  };
  const Case cases[] = {
      {1.23e-9, 4, "H", "1.230 nH"},
      {9.944e-6, 4, "H", "9.944 uH"},
      {15.94e6, 4, "Hz", "15.94 MHz"},
      {1.18e-12, 4, "F", "1.180 pF"},
      {0.0637, 4, "ohm", "63.70 mohm"},
      {-2.5e-3, 4, "H", "-2.500 mH"},
      {1.0, 4, "H", "1.000  H"},  // no prefix: a blank keeps the unit in line
      {2.67, 4, "m", "2.670  m"},
      {999.94, 4, "m", "999.9  m"},
      {999.96, 4, "m", "1.000 km"},  // rounding carries into the next prefix
      {150.0, 1, "", "200  "},       // 1.5e2 exactly: half way, to even
      {250.0, 1, "", "200  "},
      {12345.0, 2, "Hz", "12 kHz"},
      {0.5, 9, "", "500.000000 m"},
      {999.9e9, 4, "H", "999.9 GH"},
      {1e-12, 4, "H", "1.000 pH"},
      // Beyond pico and giga: exponent form, the prefix's place left blank.
      {1e-13, 4, "H", "1.000e-13  H"},
      {1e12, 4, "H", "1.000e+12  H"},
      {5e-324, 4, "H", "4.941e-324  H"},
      {0.0, 4, "H", "0.000  H"},
      {-0.0, 3, "H", "0.00  H"},
      {0.0, 1, "ohm", "0  ohm"},
      {kNaN, 4, "H", "nan  H"},
      {kInf, 4, "Hz", "inf  Hz"},
      {-kInf, 4, "", "-inf  "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cell(si_column(c.figures, c.unit), c.value), c.expected) << c.value;
}

// CSV and SSV get the number in base units, the shortest text that reads
// back to the same double.
TEST(FormatCell, SiInMachineFormatsIsTheShortestNumber) {
  struct Case {
    double value;
    const char* expected;
  };
  const Case cases[] = {
      {9.944e-6, "9.944e-06"}, {0.1, "0.1"},     {1.0 / 3.0, "0.3333333333333333"},
      {1e21, "1e+21"},         {-2.5, "-2.5"},  {kInf, "inf"},
      {-kInf, "-inf"},         {0.0, "0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cell(si_column(4, "H"), c.value, InductanceText::HENRIES), c.expected)
        << c.value;
}

// The plain-text width is that of the longest cell from pico to giga: a
// negative value with the figures and a point ("-1.235 mohm", "-123.5
// mohm"), or three digits at one or two figures ("-100 mohm", "-120 mohm").
TEST(FormatCell, SiColumnWidthIsTheLongestCell) {
  for (int figures = 1; figures <= kMaxSignificantFigures; ++figures) {
    const Column column = si_column(figures, "ohm");
    const std::size_t longest = std::max(cell(column, -123.456789e-3).size(),
                                         cell(column, -1.23456789e-3).size());
    EXPECT_EQ(static_cast<int>(longest), si_column_width(figures, "ohm")) << figures;
  }
  EXPECT_EQ(si_column_width(4, "H"), static_cast<int>(std::string("-999.9 mH").size()));
}

// 1e300 in "%7.3f" is 301 digits, a point and three decimals: far wider than
// the column, and the cell holds it whole, with the longest suffix a format
// can carry.
TEST(FormatCell, HugeValuesAreWrittenWhole) {
  const std::string suffix(kFormatCapacity - 4, 'x');
  const std::string text = cell(column_with("7.3" + suffix), 1e300);
  ASSERT_EQ(text.size(), 301u + 4u + suffix.size());
  EXPECT_EQ(text.substr(0, 16), "1000000000000000");
  EXPECT_EQ(text.find_first_not_of("0123456789"), 301u);
  EXPECT_EQ(text.substr(301), ".000" + suffix);
  // DBL_MAX has 309 digits before the point.
  EXPECT_EQ(cell(column_with("9.9" + suffix), std::numeric_limits<double>::max()).size(),
            309u + 1u + 9u + suffix.size());
}

}  // namespace
}  // namespace ulvo
