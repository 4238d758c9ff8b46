// The result columns: the default set built when no SHOW statement made
// any, and the writing of a column's value and of the heading row.
#pragma once

#include "expr/evaluator.h"
#include "model/model.h"
#include "report/table_writer.h"

namespace ulvo {

// Which groups the default set includes (command-line options).
struct ColumnOptions {
  bool self = true;    // each coil's .L and .R
  bool mutual = true;  // each pair's .M and .K
  bool all = false;    // definitions that depend on no range, too
};

void build_default_columns(Model& model, const ColumnOptions& options);

void print_heading_row(TableWriter& writer, const Model& model);
void print_column_value(TableWriter& writer, Evaluator& evaluator,
                        const Column& column);
void print_result_row(TableWriter& writer, Evaluator& evaluator,
                      const Model& model);

}  // namespace ulvo
