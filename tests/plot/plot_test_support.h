// Shared by the field plot tests: the general test support, and the parsing
// of the page's lines.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace ulvo::plot_test {

using test_support::ParsedInput;
using test_support::capture_output;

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
