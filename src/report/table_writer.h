// The one place that writes table output: the results table and the turn
// profile, as plain text aligned in fixed-width columns, HTML, comma-separated
// or space-separated values. Callers describe rows and cells; the writer owns
// the markup, the separators and the alignment of the chosen format.
#pragma once

#include <cstdio>

#include "model/records.h"
#include "model/cell_text.h"

namespace ulvo {

// The output options as given on the command line. More than one may be on:
// HTML wins over CSV, CSV over SSV, and with none of them the table is plain
// text. Inductances look at csv and ssv themselves, not at the winner (see
// inductance_text).
struct OutputFormat {
  bool html = false;
  bool csv = false;
  bool ssv = false;
};

// How these options write inductances: in henries for CSV and SSV (even
// when HTML markup wins the table), by magnitude otherwise.
InductanceText inductance_text(OutputFormat format);

class TableWriter {
 public:
  TableWriter(std::FILE* out, OutputFormat format);

  void begin_table();
  void end_table();
  // Cells written between these two are heading cells (they matter in HTML).
  void begin_heading();
  void end_heading();
  void begin_row();
  void end_row();
  void print_separator();

  // One cell from a printf format that is always ulvo's own text ("%s", "%d",
  // "%.3e", "%.2f uH", ...). The width counts only for plain text.
  void print_cell(int width, const char* format, ...)
      __attribute__((format(printf, 3, 4)));
  // One cell whose contents are the text as it stands; no formatting applied.
  void print_text_cell(int width, const char* text);

  void flush();
  OutputFormat format() const { return options_; }

 private:
  enum class Style { HTML, CSV, SSV, PLAIN };

  // Separator (unless it is the row's first cell), then the text in the form
  // of the current style.
  void write_cell(int width, const char* text);
  void write_csv_text(const char* text);

  std::FILE* out_;
  OutputFormat options_;
  Style style_;
  bool first_cell_ = false;
  bool in_heading_ = false;
  char cell_[kCellCapacity] = {};
};

}  // namespace ulvo
