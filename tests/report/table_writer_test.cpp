/*
 * Checks the exact text TableWriter produces for plain, CSV, SSV and HTML output, and for formats
 * with more than one flag set. The helpers build columns, run a sequence of writer calls against a
 * captured stream and return the text, which the tests compare whole. A table is written in nested
 * order: table, heading, row, cells, with each part closed before the next begins. Number cells
 * pass through format_cell first, so these tests also cover how the output format decides the
 * inductance style.
 */
#include "report/table_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "support/test_support.h"

namespace ulvo {
namespace {

// The flags stand for HTML, CSV and SSV in that order; with none set the output is plain text.
constexpr OutputFormat kPlain{};
constexpr OutputFormat kHtml{true, false, false};
constexpr OutputFormat kCsv{false, true, false};
constexpr OutputFormat kSsv{false, false, true};

// Runs the writes against a memory stream and returns everything written.
std::string capture(OutputFormat format,
                    const std::function<void(TableWriter&)>& writes) {
  // The flush happens inside the callback, while the stream is still in use, so that any text the
  // writer holds is part of what is returned.
  return test_support::capture_output([&](std::FILE* out) {
    TableWriter writer(out, format);
    writes(writer);
    writer.flush();
  });
}

// Heading and format are copied into the column's fixed arrays, and snprintf silently cuts off
// what does not fit. The width is narrowed to 16 bits, so it has to stay within that range.
Column make_column(const char* heading, const char* format, int width,
                   CellPrinter printer = CellPrinter::NONE) {
  Column column;
  std::snprintf(column.heading, sizeof column.heading, "%s", heading);
  std::snprintf(column.format, sizeof column.format, "%s", format);
  column.width = static_cast<int16_t>(width);
  column.printer = printer;
  return column;
}

// One cell, written alone in a plain-text row with no separator before it.
std::string one_cell(OutputFormat format,
                     const std::function<void(TableWriter&)>& cell) {
  // The row is never ended, so no line break follows the cell. HTML still shows the "<tr>" and
  // line break that begin_row writes, and expected HTML texts must include them.
  return capture(format, [&](TableWriter& w) {
    w.begin_row();
    cell(w);
  });
}

// One cell as the program writes it: the text format_cell gives, aligned in
// the column's width.
void print_value(TableWriter& w, const Column& column, double value) {
  // The inductance style comes from the writer's own format: 0.000125 becomes "125.00 uH" in plain
  // text and HTML, but "1.2500e-04" once CSV or SSV is set.
  char text[kCellCapacity];
  format_cell(column, value, inductance_text(w.format()), text);
  w.print_text_cell(column.width, text);
}

// A small results table: a radius (width 7, "7.3"), a self inductance
// (width 10, inductance printer) and a resistance (width 7, "7.2").
void write_results_table(TableWriter& w) {
  const Column radius = make_column("A.r", "7.3", 7);
  const Column self = make_column("A.L", "", 10, CellPrinter::INDUCTANCE);
  const Column resistance = make_column("A.R", "7.2", 7);
  w.begin_table();
  w.begin_heading();
  w.begin_row();
  // Headings go through the same print_cell as ordinary cells. What makes them "th" cells in HTML
  // is the enclosing begin_heading and end_heading, so the heading must be ended before the first
  // row of values.
  for (const Column* c : {&radius, &self, &resistance}) {
    w.print_cell(c->width, "%s", c->heading);
  }
  w.end_row();
  w.end_heading();
  w.begin_row();
  print_value(w, radius, 1.5);
  print_value(w, self, 0.000125);
  print_value(w, resistance, 2.25);
  w.end_row();
  w.end_table();
}

TEST(TableWriterTest, WholeTableInEveryFormat) {
  const std::string html_heading =
      "<table border=1>\n"
      "<tr>\n"
      "<th align=center>A.r</th><th align=center>A.L</th>"
      "<th align=center>A.R</th></tr>\n";
  struct Case {
    const char* name;
    OutputFormat format;
    std::string expected;
  };
  // Only plain text pads to the column width: "A.r" gains four blanks there and none elsewhere.
  // The blanks before 1.500 appear in every format because they come from the number format "7.3",
  // not from the writer. With both CSV and SSV set, the comma is the separator.
  const Case cases[] = {
      {"plain", kPlain,
       "    A.r|       A.L|    A.R\n"
       "  1.500| 125.00 uH|   2.25\n"},
      {"csv", kCsv,
       "A.r,A.L,A.R\n"
       "  1.500,1.2500e-04,   2.25\n"},
      {"ssv", kSsv,
       "A.r A.L A.R\n"
       "  1.500 1.2500e-04    2.25\n"},
      {"html", kHtml,
       html_heading +
           "<tr>\n"
           "<td align=right>  1.500</td><td align=right>125.00 uH</td>"
           "<td align=right>   2.25</td></tr>\n"
           "</table><p>\n"},
      // HTML wins the markup, but CSV or SSV still puts inductances in
      // henries.
      {"html+csv", {true, true, false},
       html_heading +
           "<tr>\n"
           "<td align=right>  1.500</td><td align=right>1.2500e-04</td>"
           "<td align=right>   2.25</td></tr>\n"
           "</table><p>\n"},
      {"html+ssv", {true, false, true},
       html_heading +
           "<tr>\n"
           "<td align=right>  1.500</td><td align=right>1.2500e-04</td>"
           "<td align=right>   2.25</td></tr>\n"
           "</table><p>\n"},
      {"csv+ssv", {false, true, true},
       "A.r,A.L,A.R\n"
       "  1.500,1.2500e-04,   2.25\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(capture(c.format, write_results_table), c.expected) << c.name;
  }
}

// The turn profile writes width-0 cells from ulvo's own formats.
TEST(TableWriterTest, ProfileRowsAndEmptyRows) {
  // Width 0 means no padding, so each cell is as long as its text. The headings are passed as the
  // format string itself, which works because they contain no percent sign.
  const auto profile = [](TableWriter& w) {
    w.begin_table();
    w.begin_heading();
    w.begin_row();
    w.print_cell(0, "turn");
    w.print_cell(0, "dV");
    w.print_cell(0, "V");
    w.end_row();
    w.end_heading();
    w.begin_row();
    w.print_cell(0, "%d", 1);
    w.print_cell(0, "%.3e", 1.9e-06);
    w.print_cell(0, "%.3e", 1.9e-06);
    w.end_row();
    w.begin_row();  // a row without cells: no columns to show
    w.end_row();
    w.end_table();
  };
  struct Case {
    const char* name;
    OutputFormat format;
    const char* expected;
  };
  // The row without cells still leaves a trace: an empty line in the text formats and an empty
  // "tr" element in HTML.
  const Case cases[] = {
      {"plain", kPlain, "turn|dV|V\n1|1.900e-06|1.900e-06\n\n"},
      {"csv", kCsv, "turn,dV,V\n1,1.900e-06,1.900e-06\n\n"},
      {"ssv", kSsv, "turn dV V\n1 1.900e-06 1.900e-06\n\n"},
      {"html", kHtml,
       "<table border=1>\n"
       "<tr>\n<th align=center>turn</th><th align=center>dV</th>"
       "<th align=center>V</th></tr>\n"
       "<tr>\n<td align=right>1</td><td align=right>1.900e-06</td>"
       "<td align=right>1.900e-06</td></tr>\n"
       "<tr>\n</tr>\n"
       "</table><p>\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(capture(c.format, profile), c.expected) << c.name;
  }
}

// The separator is requested outside any row, so it is written on demand and not only between
// cells. HTML gives nothing, since its cells are delimited by their own tags.
TEST(TableWriterTest, Separators) {
  struct Case {
    OutputFormat format;
    const char* expected;
  };
  const Case cases[] = {
      {kPlain, "|"}, {kCsv, ","}, {kSsv, " "}, {kHtml, ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(capture(c.format, [](TableWriter& w) { w.print_separator(); }),
              c.expected);
  }
}

// A text far wider than its column is written whole.
TEST(TableWriterTest, LongTextIsWrittenWhole) {
  // 600 characters against a width of 7 would reveal a cut at the column width or at a shorter
  // fixed buffer. Both ways of writing a cell are tried, since print_cell has to format its text
  // while print_text_cell receives it ready.
  const std::string long_text(600, 'a');
  EXPECT_EQ(one_cell(kPlain,
                     [&](TableWriter& w) {
                       w.print_cell(7, "%s", long_text.c_str());
                     }),
            long_text);
  EXPECT_EQ(one_cell(kPlain, [&](TableWriter& w) { w.print_text_cell(7, long_text.c_str()); }),
            long_text);
}

TEST(TableWriterTest, CsvQuotesOnlyWhatNeedsIt) {
  struct Case {
    const char* name;
    OutputFormat format;
    const char* text;
    const char* expected;
  };
  // A comma, a quote, a carriage return or a line feed puts the cell in quotes, and quotes inside
  // it are doubled. Leading blanks alone do not, so padded numbers stay bare. The other formats
  // write these texts unchanged.
  const Case cases[] = {
      {"csv comma", kCsv, "L, uH", "\"L, uH\""},
      {"csv quote", kCsv, "say \"hi\"", "\"say \"\"hi\"\"\""},
      {"csv blanks kept", kCsv, "  1.500", "  1.500"},
      {"csv carriage return", kCsv, "a\rb", "\"a\rb\""},
      {"csv line feed", kCsv, "a\nb", "\"a\nb\""},
      {"plain", kPlain, "L, uH", "L, uH"},
      {"ssv", kSsv, "say \"hi\"", "say \"hi\""},
      {"html", kHtml, "L, uH", "<tr>\n<td align=right>L, uH</td>"},
  };
  // Both ways of writing a cell must apply the same quoting.
  for (const Case& c : cases) {
    EXPECT_EQ(one_cell(c.format,
                       [&](TableWriter& w) { w.print_text_cell(0, c.text); }),
              c.expected)
        << c.name;
    EXPECT_EQ(one_cell(c.format,
                       [&](TableWriter& w) { w.print_cell(0, "%s", c.text); }),
              c.expected)
        << c.name;
  }
  // A heading with a comma, and a column suffix with one, in a CSV row.
  const Column column = make_column("L, uH", "7.3 a,b", 10);
  // The text after "7.3" in the column format follows the number, so 1.5 becomes "  1.500 a,b".
  // Its comma forces quotes around the whole cell, padding included, while the heading A.r beside
  // the quoted one stays bare.
  EXPECT_EQ(capture(kCsv,
                    [&](TableWriter& w) {
                      w.begin_heading();
                      w.begin_row();
                      w.print_text_cell(column.width, column.heading);
                      w.print_cell(7, "%s", "A.r");
                      w.end_row();
                      w.end_heading();
                      w.begin_row();
                      print_value(w, column, 1.5);
                      print_value(w, column, 2.0);
                      w.end_row();
                    }),
            "\"L, uH\",A.r\n\"  1.500 a,b\",\"  2.000 a,b\"\n");
}

// Plain text aligns to the given width; a text longer than it is written
// whole and the next cell simply follows.
TEST(TableWriterTest, PlainTextAlignment) {
  // LONG_HEADING has 12 characters and overruns its width of 7, yet the next cell is still padded
  // to its own full width: four blanks before "A.n", then one before 42 in a width of 3.
  EXPECT_EQ(capture(kPlain,
                    [](TableWriter& w) {
                      w.begin_row();
                      w.print_text_cell(7, "LONG_HEADING");
                      w.print_text_cell(7, "A.n");
                      w.print_cell(3, "%d", 42);
                      w.end_row();
                    }),
            "LONG_HEADING|    A.n| 42\n");
}

}  // namespace
}  // namespace ulvo
