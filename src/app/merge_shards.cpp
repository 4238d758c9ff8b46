#include "app/merge_shards.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "expr/queries.h"
#include "model/error.h"
#include "report/chosen_row.h"
#include "report/json_sink.h"
#include "report/json_text.h"
#include "report/result_rows.h"
#include "report/sweep.h"

namespace ulvo {

namespace {

constexpr const char kObjectivesOpening[] = " \"objectives\": {\"first_row\": ";
constexpr const char kRowsOpening[] = " \"rows\": [";
constexpr const char kFirstRowOpening[] = " \"first_row\": ";

// One part's chosen row: {"row": N, "objective": X, "goal": "maximum"}.
struct Choice {
  bool found = false;  // false for "chosen": null
  std::uint64_t row = 0;
  double objective = 0.0;
  std::string goal;
  std::vector<double> values;  // the chosen row's
  std::string range_ends;  // the member's line, or empty
};

// The document as the JSON sink writes it, a line at a time: the columns'
// lines, for an optimisation's part its objectives, one a line, then
// ' "rows": [', one row a line, and for an optimisation a line with the
// chosen member. The numbers are read back to the doubles they were
// written from; the columns' text is kept as it stands.
class PartReader {
 public:
  explicit PartReader(const char* name) : name_(name), file_(std::fopen(name, "r")) {
    if (file_ == nullptr)
      fatal_error("-merge cannot read %s: %s\n", name, std::strerror(errno));
  }
  ~PartReader() {
    std::fclose(file_);
    std::free(line_);
  }
  PartReader(const PartReader&) = delete;
  PartReader& operator=(const PartReader&) = delete;

  const char* name() const { return name_; }

  // Everything before the objectives or the rows; then the objectives'
  // member, when there is one.
  std::string read_columns() {
    std::string columns;
    for (;;) {
      if (!next_line()) refuse("it ends before its rows");
      if (starts_with(kObjectivesOpening) || starts_with(kRowsOpening)) break;
      if (starts_with(kFirstRowOpening)) {
        read_first_row();
        continue;
      }
      columns += line_;
      columns += '\n';
    }
    if (starts_with(kObjectivesOpening)) {
      unsigned long long first = 0;
      int end = 0;
      if (std::sscanf(line_ + std::strlen(kObjectivesOpening), "%llu, \"values\": [%n", &first,
                      &end) != 1 ||
          end == 0 || line_[std::strlen(kObjectivesOpening) + std::size_t(end)] != '\0' ||
          first == 0)
        refuse("its objectives do not say their first row");
      objectives_first_row_ = first;
      objectives_left_ = true;
    } else {
      open_rows();
    }
    return columns;
  }

  // The first row of the objectives, 0 when the part has none.
  std::uint64_t objectives_first_row() const { return objectives_first_row_; }
  // The first row of a part that is no optimisation's, 0 when it does not
  // say (an optimisation's part, or no part).
  std::uint64_t first_row() const { return first_row_; }

  // The next objective, or false after the last (and then the rows are
  // open).
  bool read_objective(double& value) {
    if (!objectives_left_) return false;
    if (!next_line() || std::strncmp(line_, "  ", 2) != 0) refuse("an objective is not a line");
    const char* end = read_value(line_ + 2, value);
    if (std::strcmp(end, ",") == 0) return true;
    if (std::strcmp(end, "]},") != 0) refuse("its objectives are not closed");
    objectives_left_ = false;
    if (!next_line() || !starts_with(kRowsOpening)) refuse("its rows do not follow its objectives");
    open_rows();
    return true;
  }

  // The next row's values, or false after the last.
  bool read_row(std::vector<double>& values) {
    while (objectives_left_) {
      double skipped;
      read_objective(skipped);
    }
    if (!rows_left_) return false;
    if (!next_line() || std::strncmp(line_, "  [", 3) != 0) refuse("a row is not a line of numbers");
    values.clear();
    const char* c = line_ + 3;
    if (*c != ']') {
      for (;;) {
        double value;
        c = read_value(c, value);
        values.push_back(value);
        if (*c == ']') break;
        if (std::strncmp(c, ", ", 2) != 0) refuse("a row is not a line of numbers");
        c += 2;
      }
    }
    tail_ = c + 1;
    rows_left_ = std::strcmp(tail_, ",") == 0;
    return true;
  }

  // After the rows: whether the document has a chosen member, and what it
  // says. The range ends of the chosen row, when it has one, stand on the
  // line before it ("range_ends" member, its text without the comma).
  bool read_choice(Choice& choice) {
    if (std::strcmp(tail_, "]}") == 0) return false;
    if (std::strcmp(tail_, "],") != 0) refuse("its rows are not closed");
    if (!next_line()) refuse("it has no chosen row");
    choice.range_ends.clear();
    if (starts_with(" \"range_ends\": ")) {
      choice.range_ends = line_;
      if (choice.range_ends.back() != ',') refuse("its range ends are not closed");
      choice.range_ends.pop_back();
      if (!next_line()) refuse("it has no chosen row");
    }
    if (std::strcmp(line_, " \"chosen\": null}") == 0) {
      choice.found = false;
      return true;
    }
    unsigned long long row = 0;
    int objective_at = 0;
    if (std::sscanf(line_, " \"chosen\": {\"row\": %llu, \"objective\": %n", &row, &objective_at) !=
            1 ||
        objective_at == 0)
      refuse("its chosen row is not a row number, an objective and a goal");
    const char* rest = read_value(line_ + objective_at, choice.objective);
    char goal[16] = {};
    int end = 0;
    if (std::isnan(choice.objective) ||
        std::sscanf(rest, ", \"goal\": \"%15[a-z]\"}}%n", goal, &end) != 1 || end == 0 ||
        rest[end] != '\0')
      refuse("its chosen row is not a row number, an objective and a goal");
    choice.found = true;
    choice.row = row;
    choice.goal = goal;
    return true;
  }

  // Whether a number read so far was a null, which a part never writes
  // (infinities and NaN are strings there): a document of a whole run.
  bool read_null() const { return read_null_; }

  [[noreturn]] void refuse(const char* why) {
    fatal_error("-merge takes the -json documents of ulvo -rows; %s is not one: %s\n", name_, why);
  }

 private:
  bool next_line() {
    const ssize_t length = getline(&line_, &capacity_, file_);
    if (length <= 0) return false;
    if (line_[length - 1] == '\n') line_[length - 1] = '\0';
    return true;
  }
  bool starts_with(const char* opening) const {
    return std::strncmp(line_, opening, std::strlen(opening)) == 0;
  }
  void read_first_row() {
    unsigned long long first = 0;
    int end = 0;
    if (std::sscanf(line_ + std::strlen(kFirstRowOpening), "%llu,%n", &first, &end) != 1 ||
        end == 0 || line_[std::strlen(kFirstRowOpening) + std::size_t(end)] != '\0' || first == 0)
      refuse("its first row is not a row number");
    first_row_ = first;
  }
  void open_rows() {
    tail_ = line_ + std::strlen(kRowsOpening);
    rows_left_ = *tail_ == '\0';
  }
  const char* read_value(const char* text, double& value) {
    const char* end = read_json_carried_number(text, value, &read_null_);
    if (end == nullptr) refuse("a value is not a number");
    return end;
  }

  const char* name_;
  std::FILE* file_;
  char* line_ = nullptr;
  std::size_t capacity_ = 0;
  const char* tail_ = "";
  bool rows_left_ = false;
  bool objectives_left_ = false;
  std::uint64_t objectives_first_row_ = 0;
  std::uint64_t first_row_ = 0;
  bool read_null_ = false;
};

// The files in the order of the rows they hold: each part's first row, as
// it says it (a shell's part*.json puts part10 before part2). Parts that say
// none (an optimisation's, whose order does not matter) keep their places
// after the others.
std::vector<const char*> in_row_order(const std::vector<const char*>& files) {
  std::vector<std::pair<std::uint64_t, const char*>> keyed;
  for (const char* file : files) {
    PartReader part(file);
    part.read_columns();
    const std::uint64_t first = part.first_row() != 0 ? part.first_row()
                                                      : part.objectives_first_row();
    keyed.emplace_back(first == 0 ? UINT64_MAX : first, file);
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const char*> ordered;
  for (const auto& entry : keyed) ordered.push_back(entry.second);
  return ordered;
}

// A part of a sweep that is no optimisation's must say where its rows
// begin, and begin where the parts before it end; a part with no rows (a
// window past the end) may say anything.
void check_part_start(PartReader& part, std::uint64_t rows_before) {
  if (part.first_row() == 0)
    part.refuse("it does not say its first row, as a part written with -rows does");
  if (part.first_row() == rows_before + 1) return;
  fatal_error(part.first_row() <= rows_before
                  ? "-merge: %s starts at row %" PRIu64 ", which another part has already\n"
                  : "-merge: %s starts at row %" PRIu64 ", and no part has the rows before it\n",
              part.name(), part.first_row());
}

// The parts' columns, all the same; a part of another sweep is refused,
// saying where they differ.
void check_same_columns(const std::string& expected, const char* expected_source,
                        const std::string& columns, const char* file) {
  if (columns == expected) return;
  // One column a line, after the opening line, the last closing the list.
  auto column_text = [](const std::string& text, std::size_t begin, std::size_t end) {
    std::string line = text.substr(begin, end == std::string::npos ? end : end - begin);
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, "],") == 0)
      line.resize(line.size() - 2);
    else if (!line.empty() && line.back() == ',')
      line.pop_back();
    return line;
  };
  // A column as a message names it: its heading (as JSON writes it) and
  // its kind.
  auto described = [](const std::string& line) -> std::string {
    constexpr const char kHeading[] = "  {\"heading\": ";
    constexpr const char kKind[] = ", \"quantity\": ";
    const std::size_t kind = line.rfind(kKind);
    if (line.compare(0, sizeof kHeading - 1, kHeading) != 0 || kind == std::string::npos)
      return "no column";
    const std::string heading = line.substr(sizeof kHeading - 1, kind - (sizeof kHeading - 1));
    const std::string rest = line.substr(kind + sizeof kKind - 1);
    if (rest.compare(0, 12, "\"inductance\"") == 0) return heading + ", an inductance";
    const std::size_t unit = rest.find("\"unit\": \"");
    const std::string unit_text =
        unit == std::string::npos ? "" : rest.substr(unit + 9, rest.size() - unit - 11);
    return heading + (unit_text.empty() ? ", a value" : ", a value in " + unit_text);
  };
  std::size_t a = 0, b = 0;
  for (int line = 0;; ++line) {
    const std::size_t a_end = expected.find('\n', a), b_end = columns.find('\n', b);
    const std::string ours = column_text(expected, a, a_end);
    const std::string theirs = column_text(columns, b, b_end);
    if (ours != theirs || a_end == std::string::npos || b_end == std::string::npos) {
      if (line == 0)
        fatal_error("-merge: %s does not begin with the columns of a -json document\n", file);
      fatal_error("-merge: column %d of %s is %s, and of %s %s: not a part of the same "
                  "sweep\n",
                  line, file, described(theirs).c_str(), expected_source,
                  described(ours).c_str());
    }
    a = a_end + 1;
    b = b_end + 1;
  }
}

// Keeps the best of the parts' choices, whatever order the files come in.
void offer_choice(Choice& best, Choice&& choice, const char* file, const char* first_file) {
  if (!choice.found) return;
  if (best.found && choice.goal != best.goal)
    fatal_error("-merge: %s and %s are not parts of the same optimisation\n", first_file, file);
  if (!best.found || better_chosen_row(choice.goal == "maximum", choice.objective, choice.row,
                                       best.objective, best.row))
    best = std::move(choice);
}

}  // namespace

void merge_json_parts(const std::vector<const char*>& files, std::FILE* out) {
  if (files.empty()) fatal_error("-merge needs the files of the -json documents to merge\n");
  std::string columns;
  std::vector<double> row;
  bool rows_written = false;
  bool optimising = false;
  Choice best;
  auto write_row = [&](const std::vector<double>& values) {
    std::fputs(rows_written ? ",\n  " : "\n  ", out);
    write_json_numbers(out, values);
    rows_written = true;
  };
  const std::vector<const char*> ordered = in_row_order(files);
  std::uint64_t rows_before = 0;  // of the parts of a sweep, so far
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    PartReader part(ordered[i]);
    const std::string part_columns = part.read_columns();
    if (i == 0) {
      columns = part_columns;
      std::fputs(columns.c_str(), out);
      std::fputs(kRowsOpening, out);
    } else {
      check_same_columns(columns, ordered[0], part_columns, ordered[i]);
    }
    // A row is written once the next one shows the part is no optimisation
    // (whose document has at most one row), or at the part's end.
    std::vector<double> held_row;
    std::size_t part_rows = 0;
    while (part.read_row(row)) {
      if (part_rows++ == 0) {
        if (part.first_row() != 0) check_part_start(part, rows_before);
        held_row = row;
        continue;
      }
      if (part_rows == 2) {
        check_part_start(part, rows_before);
        write_row(held_row);
      }
      write_row(row);
    }
    check_output_written(out);
    Choice choice;
    const bool part_optimising = part.read_choice(choice);
    if (i > 0 && part_optimising != optimising)
      fatal_error("-merge: %s and %s are not parts of the same kind of run\n", ordered[0],
                  ordered[i]);
    optimising = part_optimising;
    if (!optimising) {
      if (part_rows == 1) {
        check_part_start(part, rows_before);
        write_row(held_row);
      }
      rows_before += part_rows;
      continue;
    }
    if (!choice.found) continue;
    if (part_rows != 1) part.refuse("an optimisation's document has one row");
    choice.values = std::move(held_row);
    offer_choice(best, std::move(choice), ordered[i], ordered[0]);
  }
  if (!optimising) {
    std::fputs("]}\n", out);
    return;
  }
  // As the whole run, which writes the columns and then stops.
  if (!best.found) throw UlvoError(kNoPartChoseMessage);
  write_row(best.values);
  std::fputs("]", out);
  if (!best.range_ends.empty()) {
    std::fputs(",\n", out);
    std::fputs(best.range_ends.c_str(), out);
  }
  char objective[kJsonNumberCapacity];
  json_carried_number_text(best.objective, objective);
  const std::size_t chosen_row = static_cast<std::size_t>(best.row);
  write_json_choice(out, &chosen_row, objective, best.goal.c_str());
}

namespace {

// The cells of one row from its values, in the texts the run's sink takes.
class RowCells {
 public:
  RowCells(const Model& model, InductanceText style)
      : model_(model), style_(style), cells_(model.columns.size()) {}
  ResultRow row(const std::vector<double>& values) {
    std::size_t i = 0;
    for (const Column& column : model_.columns) {
      ResultCell& cell = cells_[i];
      cell.value = values[i++];
      cell.length = format_cell(column, cell.value, style_, cell.text);
    }
    return ResultRow{cells_};
  }

 private:
  const Model& model_;
  InductanceText style_;
  std::vector<ResultCell> cells_;
};

// The parts one after the other, each opened when the one before has given
// its last row, each checked against the input's columns and kind of run.
class PartSequence {
 public:
  PartSequence(const std::vector<const char*>& files, std::string columns, const char* goal)
      : files_(in_row_order(files)), columns_(std::move(columns)), goal_(goal) {
    if (files.empty()) fatal_error("-merge needs the files of the -json documents to merge\n");
    // The first part is checked before anything is written.
    open_next();
    first_pending_ = true;
  }

  // Opens the next part (at first, the part opened already); false after
  // the last.
  bool open_next() {
    if (first_pending_) {
      first_pending_ = false;
      return true;
    }
    finish_part();
    if (next_ == files_.size()) return false;
    part_ = std::make_unique<PartReader>(files_[next_++]);
    part_rows_ = 0;
    check_same_columns(columns_, "this input", part_->read_columns(), part_->name());
    return true;
  }
  PartReader& part() { return *part_; }

  // The next row of the parts, in the files' order; false after the last.
  bool next_row(std::vector<double>& values) {
    first_pending_ = false;
    for (;;) {
      if (part_ != nullptr && part_->read_row(values)) {
        check_values(values);
        if (goal_ == nullptr && part_rows_ == 0) check_part_start(*part_, rows_given_);
        ++part_rows_;
        ++rows_given_;
        return true;
      }
      if (!open_next()) return false;
    }
  }

  // The chosen member of the part open, which has given its rows.
  Choice choice() {
    Choice choice;
    const bool optimising = part_->read_choice(choice);
    if (optimising != (goal_ != nullptr))
      fatal_error("-merge: %s is a part of %s, and this input is %s\n", part_->name(),
                  optimising ? "an optimisation" : "a sweep that is no optimisation",
                  goal_ != nullptr ? "an optimisation" : "no optimisation");
    if (choice.found && choice.goal != goal_)
      fatal_error("-merge: %s looks for the %s, and this input for the %s\n", part_->name(),
                  choice.goal.c_str(), goal_);
    return choice;
  }

  void check_values(const std::vector<double>& values) {
    if (part_->read_null())
      part_->refuse("it has a null, which does not say whether it stood for an infinity or NaN "
                    "(a part written with -rows has neither)");
    if (values.size() + 1 != std::size_t(std::count(columns_.begin(), columns_.end(), '\n')))
      part_->refuse("a row has not one value for each column");
  }

 private:
  // A part of an ordinary sweep ends its rows without a chosen member.
  void finish_part() {
    if (part_ == nullptr || goal_ != nullptr) return;
    choice();
  }

  std::vector<const char*> files_;  // in the order of their rows
  std::string columns_;
  const char* goal_;
  std::size_t next_ = 0;
  std::unique_ptr<PartReader> part_;
  std::uint64_t part_rows_ = 0;   // of the part open, given so far
  std::uint64_t rows_given_ = 0;  // of all parts
  bool first_pending_ = false;
};

// The columns' text of the input's -json document.
std::string json_columns_text(const Model& model) {
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* stream = open_memstream(&data, &size);
  if (stream == nullptr) throw std::bad_alloc();
  JsonTableWriter(stream).write_columns(json_columns(model.columns));
  std::fclose(stream);
  std::string text(data, size);
  std::free(data);
  return text;
}

[[noreturn]] void too_few_rows(std::uint64_t rows) {
  fatal_error("-merge: the parts end after row %" PRIu64
              ", and the sweep has more rows: a part is missing\n",
              rows);
}
[[noreturn]] void too_many_rows(std::uint64_t rows) {
  fatal_error("-merge: the parts have more rows than the sweep's %" PRIu64
              ": a part is there twice, or of another sweep\n",
              rows);
}

// An ordinary sweep or a SOLVE: row after row, the ranges walked along.
void merge_rows_into(Sweep& sweep, PartSequence& parts, RowSink& sink, RowCells& cells) {
  std::vector<double> values;
  std::uint64_t rows = 0;
  sweep.sweep_ranges([&] {
    if (!parts.next_row(values)) too_few_rows(rows);
    ++rows;
    sink.write_row(cells.row(values));
  });
  if (parts.next_row(values)) too_many_rows(rows);
}

// An optimisation: the parts in any order; the objectives of every
// combination (which a chart draws) by each part's first row; the best of
// the parts' choices, with the range ends the whole run finds there.
void merge_optimisation_into(Model& model, Evaluator& evaluator, Sweep& sweep,
                             PartSequence& parts, RowSink& sink, RowCells& cells) {
  struct Objectives {
    std::uint64_t first_row;
    std::vector<double> values;
    const char* file;
  };
  std::vector<Objectives> objectives;
  Choice best;
  const char* first_file = nullptr;
  std::vector<double> values;
  while (parts.open_next()) {
    PartReader& part = parts.part();
    if (first_file == nullptr) first_file = part.name();
    Objectives part_objectives{part.objectives_first_row(), {}, part.name()};
    double objective;
    while (part.read_objective(objective)) part_objectives.values.push_back(objective);
    if (!part_objectives.values.empty()) objectives.push_back(std::move(part_objectives));
    std::size_t part_rows = 0;
    while (part.read_row(values)) {
      parts.check_values(values);
      ++part_rows;
    }
    Choice choice = parts.choice();
    if (!choice.found) continue;
    if (part_rows != 1) part.refuse("an optimisation's document has one row");
    if (part.objectives_first_row() == 0)
      part.refuse("it lists no objectives, as an optimisation's part written with -rows does");
    choice.values = values;
    offer_choice(best, std::move(choice), part.name(), first_file);
  }
  std::sort(objectives.begin(), objectives.end(),
            [](const Objectives& a, const Objectives& b) { return a.first_row < b.first_row; });
  std::uint64_t next_row = 1;
  for (const Objectives& part : objectives) {
    if (part.first_row != next_row)
      fatal_error(part.first_row < next_row
                      ? "-merge: %s starts at row %" PRIu64 ", which another part has already\n"
                      : "-merge: %s starts at row %" PRIu64 ", and no part has the rows before it\n",
                  part.file, part.first_row);
    next_row += part.values.size();
  }
  const std::uint64_t total = next_row - 1;
  if (!best.found)
    fatal_error("%s found no row with a comparable value\n",
                model.maximise_expr != nullptr ? "MAXIMISE" : "MINIMISE");
  if (best.row > total) fatal_error("-merge: a part chose row %" PRIu64 ", past its rows\n", best.row);
  // The walk hands on every combination's objective, and keeps the chosen
  // one's range values to come back to.
  std::vector<double> range_values(model.ranges.size());
  std::uint64_t index = 0;
  auto part = objectives.begin();
  std::size_t within = 0;
  sweep.sweep_ranges([&] {
    if (index == total) too_few_rows(total);
    while (within == part->values.size()) {
      ++part;
      within = 0;
    }
    std::size_t r = 0;
    for (const Range& range : model.ranges) range_values[r++] = range.value;
    if (index + 1 == best.row) save_range_values(model);
    sink.combination_scored(
        {static_cast<std::size_t>(index), part->values[within++], range_values, {}});
    ++index;
  });
  if (index < total) too_many_rows(index);
  restore_range_values(model);
  std::size_t r = 0;
  for (const Range& range : model.ranges) range_values[r++] = range.value;
  const std::vector<std::string> names = range_names(model);
  const std::vector<RangeEnd> ends = chosen_range_ends(model, evaluator, names);
  sink.write_chosen_row(cells.row(best.values),
                        {static_cast<std::size_t>(best.row - 1), best.objective, range_values, ends});
}

}  // namespace

void merge_parts_into(Model& model, Evaluator& evaluator, const std::vector<const char*>& files,
                      RowSink& sink, InductanceText style) {
  // The walk evaluates the bounds without the rows' calculations, so a bound
  // must not read what they leave in S.
  for (const Range& range : model.ranges)
    if (depends_on_s(model, range.from) || depends_on_s(model, range.to) ||
        depends_on_s(model, range.step))
      fatal_error("-merge cannot place the parts' rows in this sweep: the range on line %d has a "
                  "bound that reads S, which only the rows' calculations set\n",
                  range.line);
  const bool optimising = model.maximise_expr != nullptr || model.minimise_expr != nullptr;
  const char* goal = model.maximise_expr != nullptr   ? "maximum"
                     : model.minimise_expr != nullptr ? "minimum"
                                                      : nullptr;
  PartSequence parts(files, json_columns_text(model), goal);
  RowCells cells(model, style);
  Sweep sweep(model, evaluator);
  sweep.walk_only();
  // A SOLVE's rows are the combinations of its other ranges.
  sweep.hold_range(model.solve_range);
  sink.begin_rows(model.columns);
  if (optimising)
    merge_optimisation_into(model, evaluator, sweep, parts, sink, cells);
  else
    merge_rows_into(sweep, parts, sink, cells);
  sink.end_rows();
}

}  // namespace ulvo
