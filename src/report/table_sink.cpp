#include "report/table_sink.h"

namespace ulvo {

void print_heading_row(TableWriter& writer, const std::deque<Column>& columns) {
  writer.begin_heading();
  writer.begin_row();
  // Where the SI printer's cells are plain numbers in base units, the
  // heading carries the unit instead: "L (H)".
  const bool plain_numbers = inductance_text(writer.format()) == InductanceText::HENRIES;
  for (const Column& column : columns) {
    if (plain_numbers && column.printer == CellPrinter::SI && column.unit[0] != '\0')
      writer.print_cell(column.width, "%s (%s)", column.heading, column.unit);
    else
      writer.print_cell(column.width, "%s", column.heading);
  }
  writer.end_row();
  writer.end_heading();
}

void TableRowSink::begin_rows(const std::deque<Column>& columns) {
  columns_ = &columns;
  writer_.begin_table();
  if (headings_) print_heading_row(writer_, columns);
}

void TableRowSink::write_row(const ResultRow& row) {
  writer_.begin_row();
  std::size_t i = 0;
  for (const Column& column : *columns_)
    writer_.print_text_cell(column.width, row.cells[i++].text);
  writer_.end_row();
}

void TableRowSink::end_rows() { writer_.end_table(); }

}  // namespace ulvo
