// Shared by the field plot tests: a model read from input text, and the text
// a writer produces on a memory stream.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "expr/evaluator.h"
#include "lang/lexer.h"
#include "lang/statements.h"
#include "model/model.h"

namespace ulvo::plot_test {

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

  Model model;
  Evaluator evaluator{model};
};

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

inline std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The four numbers of a stroke line "n X1 Y1 m X2 Y2 l gs colC s gr".
struct StrokeLine {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0, colour = -99;
};

inline bool parse_stroke(const std::string& line, StrokeLine& stroke) {
  char tail[8] = {};
  return std::sscanf(line.c_str(), "n %d %d m %d %d l gs col%d s g%1s",
                     &stroke.x1, &stroke.y1, &stroke.x2, &stroke.y2,
                     &stroke.colour, tail) == 6;
}

}  // namespace ulvo::plot_test
