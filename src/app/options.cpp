/*
 * Turns the argument list into one Options value and writes the usage and version texts. Each
 * argument is offered in a fixed order to the table of plain flags, the calculation modes, -rows,
 * -merge and last the list of files to merge. The first that takes it ends the search; an argument
 * that none takes prints the usage and is an error. Formats that clash are not noticed here, since
 * the flags are just recorded side by side.
 */
#include "app/options.h"

#include <cstring>

#include "model/error.h"

namespace ulvo {

namespace {

// The member pointer lets one loop set whichever field a row names. The value is 0 for options
// that turn off something on by default, such as -M, and 1 for the rest.
struct OptionSpelling {
  const char* text;
  int16_t Options::*flag;
  int16_t value;
};

constexpr OptionSpelling kOptionSpellings[] = {
    {"-heading", &Options::opt_headings, 0},
    {"-html", &Options::opt_html, 1},
    {"-csv", &Options::opt_csv, 1},
    {"-ssv", &Options::opt_ssv, 1},
    {"-plain", &Options::opt_plain, 1},
    {"-M", &Options::opt_mutual, 0},
    {"-L", &Options::opt_self, 0},
    {"-all", &Options::opt_all, 1},
    {"-h", &Options::opt_help, 1},
    {"--help", &Options::opt_help, 1},
    {"-help", &Options::opt_help, 1},
    {"-version", &Options::opt_version, 1},
    {"--version", &Options::opt_version, 1},
    {"-svg", &Options::opt_svg, 1},
    {"-json", &Options::opt_json, 1},
    {"-count", &Options::opt_count, 1},
};

}  // namespace

Options read_options(int argc, const char* const* argv, std::FILE* err) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    bool known = false;
    for (const OptionSpelling& spelling : kOptionSpellings) {
      if (std::strcmp(argv[i], spelling.text) != 0) continue;
      options.*spelling.flag = spelling.value;
      known = true;
      break;
    }
    if (!known) known = calculation_mode_option(argv[i], options.mode);
    if (!known && std::strcmp(argv[i], "-rows") == 0) {
      if (i + 1 == argc) fatal_error("-rows needs FROM:TO, the first and last row to write\n");
      // Stepping i here consumes the window: in "-rows 5:9 -csv" the next argument the loop reads
      // is -csv. The check above keeps the step inside argv.
      options.rows = parse_row_window(argv[++i]);
      options.opt_rows = 1;
      known = true;
    }
    // Position matters for files but not for options: "-merge a.json -csv b.json" gives two files
    // and CSV, while a.json before -merge is unrecognised. The list keeps argv's own pointers, so
    // argv must outlive the Options.
    if (!known && std::strcmp(argv[i], "-merge") == 0) {
      options.opt_merge = 1;
      known = true;
    } else if (!known && options.opt_merge) {
      // After -merge every argument that is no option is a file.
      options.merge_files.push_back(argv[i]);
      known = true;
    }
    if (!known) {
      print_usage(err);
      fatal_error("unrecognised option: %s\n", argv[i]);
    }
  }
  return options;
}

void print_usage(std::FILE* err) {
  std::fprintf(err, "ULVO version %s\n\n", kVersion);
  std::fputs("usage:    ./ulvo [options] < input.txt\n\n", err);
  std::fputs("options are:\n", err);
  std::fputs("  -h         Show this message\n", err);
  std::fputs("  -heading   Don't print column headings\n", err);
  std::fputs("  -html      Generate HTML output\n", err);
  std::fputs("  -csv       Generate CSV output\n", err);
  std::fputs("  -ssv       Generate SSV output\n", err);
  std::fputs("  -plain     Generate the plain-text table (the default)\n", err);
  std::fputs("  -M         Don't bother with mutual inductances\n", err);
  std::fputs("  -L         Don't bother with self inductances\n", err);
  std::fputs("  -all       Include all input dimensions in output\n", err);
  std::fputs("  -version   Show the version and stop\n", err);
  std::fputs("  -svg       Draw the results as an SVG picture\n", err);
  std::fputs("  -json      Generate JSON output, every number at full precision\n", err);
  std::fputs("  -exact     Compute inductances from an accurate model of the coils\n", err);
  std::fputs("  -rows F:T  Compute and write only rows F to T of the sweep\n", err);
  std::fputs("  -count     Show how many rows the sweep has, and stop\n", err);
  std::fputs("  -merge     Join the -json output of -rows parts (the files after it) into the\n"
             "             whole run's JSON; with -plain, -html, -csv, -ssv or -svg, of the input\n"
             "             on standard input, into the whole run's output in that format\n",
             err);
  std::fputs("\nThe input language and every option are described in the manual page\n"
             "(man ulvo) and in README.md\n",
             err);
  std::fputs("Maintained by the ulvo maintainers <ulvo-maintainers@example.org>\n",
             err);
}

void print_version(std::FILE* out) {
  std::fprintf(out, "ulvo %s\n", kVersion);
  // Flushed first, so that a write that fails only when the buffer is emptied is seen by the
  // check.
  std::fflush(out);
  check_output_written(out);
}

}  // namespace ulvo
