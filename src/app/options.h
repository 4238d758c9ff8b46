// The command-line options and the usage text.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "app/calculation_mode.h"
#include "report/row_window.h"
#include "model/version.h"

namespace ulvo {

// Flags, zero or one, set only while the command line is read.
struct Options {
  int16_t opt_headings = 1;
  int16_t opt_html = 0;
  int16_t opt_csv = 0;
  int16_t opt_ssv = 0;
  int16_t opt_plain = 0;  // the plain-text table, which is also the default
  int16_t opt_mutual = 1;
  int16_t opt_self = 1;
  int16_t opt_all = 0;
  int16_t opt_help = 0;
  int16_t opt_version = 0;
  int16_t opt_svg = 0;  // an SVG picture instead of the table or the PostScript page
  int16_t opt_json = 0;  // one JSON document instead of the table
  // The calculation mode an option chose ("-exact": one ring per turn
  // instead of the 300-filament model).
  CalculationMode mode = CalculationMode::FAST;
  // "-rows FROM:TO": only those rows of a results run, written as a part
  // of the sweep (opt_rows) for -merge to put back together.
  RowWindow rows;
  int16_t opt_rows = 0;
  int16_t opt_count = 0;  // "-count": the number of rows a sweep has, and stop
  // "-merge FILE...": the files (the arguments after it that are no
  // option) whose -json documents are joined: into the whole run's JSON
  // document without reading an input, or, with another format, into the
  // whole run's output in that format, of the input on standard input.
  int16_t opt_merge = 0;
  std::vector<const char*> merge_files;
};

// Reads the arguments after the program name. An argument that is no
// option prints the usage text to `err` and ends the run with an error.
// Which output formats go together is the format table's to check
// (app/output_formats.h).
Options read_options(int argc, const char* const* argv, std::FILE* err);

void print_usage(std::FILE* err);

// The one line of "-version": the program's name and its version text.
void print_version(std::FILE* out);

}  // namespace ulvo
