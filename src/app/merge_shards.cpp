#include "app/merge_shards.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "model/error.h"
#include "report/chosen_row.h"
#include "report/json_sink.h"

namespace ulvo {

namespace {

// The document as the JSON sink writes it, a line at a time: the columns'
// lines, then ' "rows": [', one row a line, and for an optimisation a line
// with the chosen member. Only the numbers' texts are carried over, never
// read and written again, so the merged document has the parts' bytes.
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

  // Everything before the rows, the rows' opening line included.
  std::string read_columns() {
    std::string columns;
    for (;;) {
      if (!next_line()) refuse("it ends before its rows");
      columns += line_;
      columns += '\n';
      if (std::strncmp(line_, " \"rows\": [", 10) == 0) break;
    }
    rows_left_ = std::strcmp(line_, " \"rows\": [") == 0;
    columns.erase(columns.size() - 1 - std::strlen(line_));
    tail_ = line_ + 10;
    return columns;
  }

  // The next row's text ("[1, 2]"), or false after the last.
  bool read_row(std::string& row) {
    if (!rows_left_) return false;
    if (!next_line() || std::strncmp(line_, "  [", 3) != 0) refuse("a row is not a line of numbers");
    const char* close = std::strchr(line_, ']');
    if (close == nullptr) refuse("a row is not closed");
    row.assign(static_cast<const char*>(line_ + 2), close + 1);
    tail_ = close + 1;
    rows_left_ = std::strcmp(tail_, ",") == 0;
    return true;
  }

  // After the rows: whether the document has a chosen member, and its text.
  // The range ends of the chosen row, when it has one, stand on the line
  // before it ("range_ends" member, its text without the comma).
  bool read_choice(std::string& choice, std::string& range_ends) {
    if (std::strcmp(tail_, "]}") == 0) return false;
    if (std::strcmp(tail_, "],") != 0) refuse("its rows are not closed");
    if (!next_line()) refuse("it has no chosen row");
    range_ends.clear();
    if (std::strncmp(line_, " \"range_ends\": ", 15) == 0) {
      range_ends = line_;
      if (range_ends.empty() || range_ends.back() != ',') refuse("its range ends are not closed");
      range_ends.pop_back();
      if (!next_line()) refuse("it has no chosen row");
    }
    if (std::strncmp(line_, " \"chosen\": ", 11) != 0) refuse("it has no chosen row");
    choice = line_ + 11;
    if (choice.empty() || choice.back() != '}') refuse("its chosen row is not closed");
    choice.pop_back();
    return true;
  }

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

  const char* name_;
  std::FILE* file_;
  char* line_ = nullptr;
  std::size_t capacity_ = 0;
  const char* tail_ = "";
  bool rows_left_ = false;
};

// One part's chosen row: {"row": N, "objective": X, "goal": "maximum"}.
struct Choice {
  std::size_t row = 0;
  std::string objective_text;
  double objective = 0.0;
  std::string goal;
  std::string row_text;
  std::string range_ends;  // the member's line, or empty
};

bool read_chosen(PartReader& part, const std::string& text, Choice& choice) {
  if (text == "null") return false;
  char objective[64] = {};
  char goal[16] = {};
  unsigned long long row = 0;
  if (std::sscanf(text.c_str(), "{\"row\": %llu, \"objective\": %63[^,], \"goal\": \"%15[a-z]\"}",
                  &row, objective, goal) != 3)
    part.refuse("its chosen row is not a row number, an objective and a goal");
  char* end = nullptr;
  choice.objective = std::strtod(objective, &end);
  if (*end != '\0' || !std::isfinite(choice.objective))
    part.refuse("its chosen objective is not a finite number");
  choice.row = static_cast<std::size_t>(row);
  choice.objective_text = objective;
  choice.goal = goal;
  return true;
}

}  // namespace

void merge_json_parts(const std::vector<const char*>& files, std::FILE* out) {
  if (files.empty()) fatal_error("-merge needs the files of the -json documents to merge\n");
  std::string columns;
  std::string row;
  bool rows_written = false;
  bool optimising = false;
  bool chosen = false;
  Choice best;
  for (std::size_t i = 0; i < files.size(); ++i) {
    PartReader part(files[i]);
    const std::string part_columns = part.read_columns();
    if (i == 0) {
      columns = part_columns;
      std::fputs(columns.c_str(), out);
      std::fputs(" \"rows\": [", out);
    } else if (part_columns != columns) {
      fatal_error("-merge: %s has other columns than %s, so it is not a part of the same sweep\n",
                  files[i], files[0]);
    }
    // A row is written once the next one shows the part is no optimisation
    // (whose document has at most one row), or at the part's end.
    std::string held_row;
    std::size_t part_rows = 0;
    auto write_row = [&](const std::string& text) {
      std::fputs(rows_written ? ",\n  " : "\n  ", out);
      std::fputs(text.c_str(), out);
      rows_written = true;
    };
    while (part.read_row(row)) {
      if (part_rows++ == 0) {
        held_row = row;
        continue;
      }
      if (part_rows == 2) write_row(held_row);
      write_row(row);
    }
    check_output_written(out);
    std::string choice_text;
    std::string range_ends;
    const bool part_optimising = part.read_choice(choice_text, range_ends);
    if (i > 0 && part_optimising != optimising)
      fatal_error("-merge: %s and %s are not parts of the same kind of run\n", files[0], files[i]);
    optimising = part_optimising;
    if (!optimising) {
      if (part_rows == 1) write_row(held_row);
      continue;
    }
    Choice choice;
    if (!read_chosen(part, choice_text, choice)) continue;
    if (part_rows != 1) part.refuse("an optimisation's document has one row");
    choice.row_text = held_row;
    choice.range_ends = range_ends;
    if (chosen && choice.goal != best.goal)
      fatal_error("-merge: %s and %s are not parts of the same optimisation\n", files[0], files[i]);
    // Whatever order the files come in.
    if (!chosen || better_chosen_row(choice.goal == "maximum", choice.objective, choice.row,
                                     best.objective, best.row))
      best = choice;
    chosen = true;
  }
  if (!optimising) {
    std::fputs("]}\n", out);
    return;
  }
  // As the whole run, which writes the columns and then stops.
  if (!chosen) throw UlvoError(kNoPartChoseMessage);
  std::fputs("\n  ", out);
  std::fputs(best.row_text.c_str(), out);
  std::fputs("]", out);
  if (!best.range_ends.empty()) {
    std::fputs(",\n", out);
    std::fputs(best.range_ends.c_str(), out);
  }
  write_json_choice(out, &best.row, best.objective_text.c_str(), best.goal.c_str());
}

}  // namespace ulvo
