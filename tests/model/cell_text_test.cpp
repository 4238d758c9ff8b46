// The text of a result cell as the program makes it (format_cell): a column
// value in its "W.D" format with a literal suffix, or an inductance in a
// unit chosen by its magnitude. Every expected text is printf's %W.Df (or
// %.2f / %.3f / %.4e) worked out by hand.
#include "model/cell_text.h"

#include <gtest/gtest.h>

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
