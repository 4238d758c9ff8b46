// The results table as a row sink: the table writer's opening, the heading
// row (unless headings are off), each row whole, and the closing.
#pragma once

#include <deque>

#include "model/records.h"
#include "model/row_sink.h"
#include "report/table_writer.h"

namespace ulvo {

void print_heading_row(TableWriter& writer, const std::deque<Column>& columns);

class TableRowSink : public RowSink {
 public:
  TableRowSink(TableWriter& writer, bool headings)
      : writer_(writer), headings_(headings) {}

  void begin_rows(const std::deque<Column>& columns) override;
  void write_row(const ResultRow& row) override;
  void end_rows() override;

 private:
  TableWriter& writer_;
  bool headings_;
  const std::deque<Column>* columns_ = nullptr;
};

}  // namespace ulvo
