#include "report/table_writer.h"

#include <cstdarg>
#include <cstring>

namespace ulvo {

namespace {

// The default column format, used for a number part that printf could not
// read safely (SHOW never lets one through; see number_conversion).
constexpr char kDefaultConversion[] = "%7.3f";

// The number part of a column format is its first three characters, padded
// on the left with blanks to three, read as printf's flags, width and
// precision of a fixed-point conversion: "7.3" is "%7.3f". Only flags,
// digits and one point followed by digits are let through, so nothing a user
// wrote can make printf read an argument that is not there ("*") or convert
// something other than the one double.
void number_conversion(const char* format, char (&conversion)[8]) {
  const std::size_t given = strnlen(format, 3);
  char number_part[3] = {' ', ' ', ' '};
  std::memcpy(number_part + (3 - given), format, given);

  int i = 0;
  while (i < 3 && std::strchr(" -+#0", number_part[i]) != nullptr) ++i;
  while (i < 3 && number_part[i] >= '0' && number_part[i] <= '9') ++i;
  if (i < 3 && number_part[i] == '.') {
    ++i;
    while (i < 3 && number_part[i] >= '0' && number_part[i] <= '9') ++i;
  }
  if (i != 3) {
    std::memcpy(conversion, kDefaultConversion, sizeof kDefaultConversion);
    return;
  }
  conversion[0] = '%';
  std::memcpy(conversion + 1, number_part, 3);
  conversion[4] = 'f';
  conversion[5] = '\0';
}

}  // namespace

TableWriter::TableWriter(std::FILE* out, OutputFormat format)
    : out_(out), options_(format) {
  if (format.html) {
    style_ = Style::HTML;
  } else if (format.csv) {
    style_ = Style::CSV;
  } else if (format.ssv) {
    style_ = Style::SSV;
  } else {
    style_ = Style::PLAIN;
  }
}

void TableWriter::begin_table() {
  if (style_ == Style::HTML) std::fputs("<table border=1>\n", out_);
}

void TableWriter::end_table() {
  if (style_ == Style::HTML) std::fputs("</table><p>\n", out_);
}

void TableWriter::begin_heading() { in_heading_ = true; }

void TableWriter::end_heading() { in_heading_ = false; }

void TableWriter::begin_row() {
  if (style_ == Style::HTML) {
    std::fputs("<tr>\n", out_);
  } else {
    first_cell_ = true;
  }
}

void TableWriter::end_row() {
  std::fputs(style_ == Style::HTML ? "</tr>\n" : "\n", out_);
}

void TableWriter::print_separator() {
  switch (style_) {
    case Style::HTML:
      break;
    case Style::CSV:
      std::fputc(',', out_);
      break;
    case Style::SSV:
      std::fputc(' ', out_);
      break;
    case Style::PLAIN:
      std::fputc('|', out_);
      break;
  }
}

void TableWriter::print_cell(int width, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(cell_, sizeof cell_, format, args);
  va_end(args);
  if (length < 0) cell_[0] = '\0';
  write_cell(width, cell_);
}

void TableWriter::print_text_cell(int width, const char* text) {
  write_cell(width, text);
}

void TableWriter::print_formatted_value(const Column& column, double value) {
  char conversion[8];
  number_conversion(column.format, conversion);
  int length = std::snprintf(cell_, sizeof cell_, conversion, value);
  if (length < 0) length = 0;
  if (length > kCellCapacity - 1) length = kCellCapacity - 1;

  // The suffix is literal text. "%%" still prints one "%", as it did when
  // formats were handed to printf, so inputs written that way print the same;
  // any other "%" is printed as it stands.
  const std::size_t format_length = strnlen(column.format, kFormatCapacity);
  for (std::size_t i = 3; i < format_length && length < kCellCapacity - 1;
       ++i) {
    if (column.format[i] == '%' && i + 1 < format_length &&
        column.format[i + 1] == '%') {
      ++i;
    }
    cell_[length++] = column.format[i];
  }
  cell_[length] = '\0';
  write_cell(column.width, cell_);
}

// Inductances span many decades, so a readable table picks the unit by
// magnitude; the machine-read formats keep henries in exponent form so that
// every value has one unit. The csv/ssv test comes first on purpose: it holds
// even when HTML markup wins the table. Negative values are below 0.01 and so
// always come out in microhenries.
void TableWriter::print_inductance(int width, double henries) {
  if (options_.csv || options_.ssv) {
    print_cell(width, "%.4e", henries);
  } else if (henries < 0.01) {
    print_cell(width, "%.2f uH", henries * 1000000);
  } else if (henries < 1.0) {
    print_cell(width, "%.2f mH", henries * 1000);
  } else {
    print_cell(width, "%.3f H", henries);
  }
}

void TableWriter::flush() { std::fflush(out_); }

void TableWriter::write_cell(int width, const char* text) {
  if (!first_cell_) print_separator();
  first_cell_ = false;
  switch (style_) {
    case Style::HTML:
      std::fprintf(out_,
                   in_heading_ ? "<th align=center>%s</th>"
                               : "<td align=right>%s</td>",
                   text);
      break;
    case Style::CSV:
      write_csv_text(text);
      break;
    case Style::SSV:
      std::fputs(text, out_);
      break;
    case Style::PLAIN:
      // Right-aligned in the column's width; a longer text is written whole
      // and pushes the rest of its row to the right.
      std::fprintf(out_, "%*s", width, text);
      break;
  }
}

// A text with a comma or a double quote in it would split or confuse the
// field, so it is quoted with inner quotes doubled; any other text, leading
// blanks of a number included, is written as it stands.
void TableWriter::write_csv_text(const char* text) {
  if (std::strpbrk(text, ",\"") == nullptr) {
    std::fputs(text, out_);
    return;
  }
  std::fputc('"', out_);
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == '"') std::fputc('"', out_);
    std::fputc(*c, out_);
  }
  std::fputc('"', out_);
}

}  // namespace ulvo
