// Shared by the unit tests: a model read from input text as the program
// reads it, expressions and definitions compiled into a model, the message
// of an error, the text a writer produces on a memory stream, the rows
// of a turn profile, and whether this build can run a bundled input.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "coil/profile_rows.h"
#include "coil/rf/eddy_solve.h"

#include "expr/evaluator.h"
#include "expr/queries.h"
#include "lang/lexer.h"
#include "lang/parser.h"
#include "lang/statements.h"
#include "model/error.h"
#include "model/model.h"

namespace ulvo::test_support {

// A model built from input text with the built-ins defined, and its
// evaluator. Not copyable: the evaluator refers to the model.
struct ParsedInput {
  explicit ParsedInput(const std::string& text) {
    define_builtins(model);
    std::istringstream in(text);
    Lexer lexer(in);
    read_statements(lexer, model);
  }
  ParsedInput(const ParsedInput&) = delete;
  ParsedInput& operator=(const ParsedInput&) = delete;

  const Coil& coil(const char* name) { return *model.find_coil(name); }

  Model model;
  Evaluator evaluator{model};
};

// Compiles one expression of `text` into `model` with a lexer of its own;
// with `length`, an expression with an optional unit. `rest`, when given,
// receives what the parser leaves at the cursor.
inline ExprNode* parse_text(Model& model, const std::string& text,
                            bool length = false, std::string* rest = nullptr) {
  std::istringstream stream(text);
  Lexer lexer(stream);
  ExprNode* list = length ? parse_length(lexer, model) : parse_expression(lexer, model);
  if (rest != nullptr) *rest = lexer.cursor();
  return list;
}

// Makes the definition NAME = text as a definition statement makes it.
inline Symbol* define_text(Model& model, const std::string& name,
                           const std::string& text) {
  return define_symbol(model, name.c_str(), parse_text(model, text));
}

// The message of the error an action ends with, or "no error".
template <typename Action>
std::string error_message(Action action) {
  try {
    action();
  } catch (const UlvoError& error) {
    return error.what();
  }
  return "no error";
}

// Everything `write` puts on the stream it is given.
inline std::string capture_output(const std::function<void(std::FILE*)>& write) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  try {
    write(out);
  } catch (...) {
    std::fclose(out);
    std::free(buffer);
    throw;
  }
  std::fclose(out);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

// One row of a turn profile, as numbers.
struct ProfileRow {
  int turn;
  double turn_mutual, running_total;
  bool operator==(const ProfileRow&) const = default;
};

// Keeps the rows a profile hands on.
class ProfileRecorder : public RowSink {
 public:
  void begin_rows(const std::deque<Column>&) override {}
  void write_row(const ResultRow& row) override {
    rows.push_back({static_cast<int>(row.cells[0].value), row.cells[1].value,
                    row.cells[2].value});
  }
  void end_rows() override {}
  std::vector<ProfileRow> rows;
};

// The rows `profile` hands to the ProfileRows it is given.
inline std::vector<ProfileRow> profile_of(const std::function<void(ProfileRows&)>& profile) {
  ProfileRecorder recorder;
  StepWatch quiet;
  ProfileRows rows(recorder, quiet);
  profile(rows);
  return recorder.rows;
}

// Whether this build has all that the input NAME.in at `path` needs: the
// words of NAME.needs beside it, when there is one ("eigen": the
// eddy-current and self-resonance solves).
inline bool needs_met(const std::string& path) {
  std::ifstream needs(path.substr(0, path.rfind('.')) + ".needs");
  for (std::string word; needs >> word;)
    if (word != "eigen" || !eddy_solve_available()) return false;
  return true;
}

}  // namespace ulvo::test_support
