#include "report/table_writer.h"

#include <cstdarg>
#include <cstring>

#include "model/error.h"

namespace ulvo {

InductanceText inductance_text(OutputFormat format) {
  return format.csv || format.ssv ? InductanceText::HENRIES
                                  : InductanceText::BY_MAGNITUDE;
}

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

// A long sweep stops at the first row after a write has failed, rather than
// computing rows that can no longer be written.
void TableWriter::end_row() {
  std::fputs(style_ == Style::HTML ? "</tr>\n" : "\n", out_);
  check_output_written(out_);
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

// A text with a comma, a double quote or a line break (carriage return or
// line feed) in it would split or confuse the field or the record, so it is
// quoted with inner quotes doubled; any other text, leading blanks of a
// number included, is written as it stands.
void TableWriter::write_csv_text(const char* text) {
  if (std::strpbrk(text, ",\"\r\n") == nullptr) {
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
