#include "plot/contour.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace ulvo {

namespace {

bool above(double value, double level) { return value >= level; }

// Where along an edge from value a to value b the level is met, 0 to 1.
double crossing_fraction(double a, double b, double level) {
  if (std::isinf(a)) return 1.0;
  if (std::isinf(b)) return 0.0;
  const double t = (level - a) / (b - a);
  if (!(t >= 0.0)) return 0.0;
  return t > 1.0 ? 1.0 : t;
}

// The four edges of cell (i, j): 0 bottom (node (i, j) to (i+1, j)),
// 1 right, 2 top, 3 left. Edge keys are shared by the two cells beside an
// edge, so crossings join up.
long long edge_key(const NodeGrid& grid, int i, int j, int edge) {
  const long long columns = grid.columns;
  switch (edge) {
    case 0: return 2 * (j * columns + i);
    case 1: return 2 * (j * columns + i + 1) + 1;
    case 2: return 2 * ((j + 1) * columns + i);
    default: return 2 * (j * columns + i) + 1;
  }
}

ContourPoint edge_crossing(const NodeGrid& grid, int i, int j, int edge, double level) {
  switch (edge) {
    case 0: return {i + crossing_fraction(grid.at(i, j), grid.at(i + 1, j), level), double(j)};
    case 1:
      return {double(i + 1), j + crossing_fraction(grid.at(i + 1, j), grid.at(i + 1, j + 1), level)};
    case 2:
      return {i + crossing_fraction(grid.at(i, j + 1), grid.at(i + 1, j + 1), level), double(j + 1)};
    default: return {double(i), j + crossing_fraction(grid.at(i, j), grid.at(i, j + 1), level)};
  }
}

// The pairs of edges joined inside a cell, by its corner pattern (bit 0 the
// node (i, j), bit 1 (i+1, j), bit 2 (i+1, j+1), bit 3 (i, j+1)); -1 ends.
// A saddle (5, 10) joins two pairs: here as when the cell's centre is above
// the level, in kSaddleCentreBelow as when it is below.
constexpr int kCellSegments[16][4] = {
    {-1, -1, -1, -1}, {3, 0, -1, -1}, {0, 1, -1, -1}, {3, 1, -1, -1},
    {1, 2, -1, -1},   {0, 1, 2, 3},   {0, 2, -1, -1}, {2, 3, -1, -1},
    {2, 3, -1, -1},   {0, 2, -1, -1}, {3, 0, 1, 2},   {1, 2, -1, -1},
    {3, 1, -1, -1},   {0, 1, -1, -1}, {3, 0, -1, -1}, {-1, -1, -1, -1},
};
constexpr int kSaddleCentreBelow[2][4] = {{3, 0, 1, 2}, {0, 1, 2, 3}};  // cases 5, 10

struct Crossing {
  ContourPoint point;
  int neighbour[2] = {-1, -1};
};

// `other` becomes the crossing's first free neighbour.
void attach(Crossing& crossing, int other) {
  for (int side = 0; side < 2; ++side) {
    if (crossing.neighbour[side] < 0) {
      crossing.neighbour[side] = other;
      return;
    }
  }
}

void link(std::vector<Crossing>& crossings, int a, int b) {
  attach(crossings[a], b);
  attach(crossings[b], a);
}

// Follows the chain from `start` (an end of an open line, or any point of a
// loop) until it ends or comes back.
ContourLine follow_chain(std::vector<Crossing>& crossings, std::vector<bool>& used, int start) {
  ContourLine line;
  int previous = -1;
  int current = start;
  while (current >= 0 && !used[current]) {
    used[current] = true;
    line.points.push_back(crossings[current].point);
    const Crossing& here = crossings[current];
    int next = here.neighbour[0] == previous ? here.neighbour[1] : here.neighbour[0];
    if (next >= 0 && used[next]) {
      if (next == start && line.points.size() > 2) line.closed = true;
      next = -1;
    }
    previous = current;
    current = next;
  }
  return line;
}

}  // namespace

std::vector<ContourLine> trace_contours(const NodeGrid& grid, double level) {
  std::vector<Crossing> crossings;
  std::unordered_map<long long, int> by_edge;
  auto crossing_on = [&](int i, int j, int edge) {
    const long long key = edge_key(grid, i, j, edge);
    auto found = by_edge.find(key);
    if (found != by_edge.end()) return found->second;
    const int index = int(crossings.size());
    crossings.push_back({edge_crossing(grid, i, j, edge, level)});
    by_edge.emplace(key, index);
    return index;
  };
  for (int j = 0; j + 1 < grid.rows; ++j) {
    for (int i = 0; i + 1 < grid.columns; ++i) {
      const double corners[4] = {grid.at(i, j), grid.at(i + 1, j), grid.at(i + 1, j + 1),
                                 grid.at(i, j + 1)};
      int pattern = 0;
      for (int c = 0; c < 4; ++c)
        if (above(corners[c], level)) pattern |= 1 << c;
      const int* segments = kCellSegments[pattern];
      if (pattern == 5 || pattern == 10) {
        const double centre = (corners[0] + corners[1] + corners[2] + corners[3]) / 4;
        if (!above(centre, level)) segments = kSaddleCentreBelow[pattern == 5 ? 0 : 1];
      }
      for (int s = 0; s < 4 && segments[s] >= 0; s += 2)
        link(crossings, crossing_on(i, j, segments[s]), crossing_on(i, j, segments[s + 1]));
    }
  }
  std::vector<ContourLine> lines;
  std::vector<bool> used(crossings.size(), false);
  // Open lines first, from one of their ends; what is left are loops.
  for (std::size_t c = 0; c < crossings.size(); ++c)
    if (!used[c] && crossings[c].neighbour[1] < 0) lines.push_back(follow_chain(crossings, used, int(c)));
  for (std::size_t c = 0; c < crossings.size(); ++c)
    if (!used[c]) lines.push_back(follow_chain(crossings, used, int(c)));
  lines.erase(std::remove_if(lines.begin(), lines.end(),
                             [](const ContourLine& line) { return line.points.size() < 2; }),
              lines.end());
  return lines;
}

void write_smooth_path(SvgDocument& svg, const ContourLine& line, const NodeToPage& page,
                       double min_spacing, const char* attributes) {
  std::vector<ContourPoint> kept;
  for (std::size_t k = 0; k < line.points.size(); ++k) {
    const ContourPoint p = {page.x0 + line.points[k].x * page.dx,
                            page.y0 + line.points[k].y * page.dy};
    const bool last = k + 1 == line.points.size();
    if (!kept.empty() && !last &&
        std::hypot(p.x - kept.back().x, p.y - kept.back().y) < min_spacing)
      continue;
    kept.push_back(p);
  }
  if (kept.size() < 2) return;
  const std::size_t n = kept.size();
  // The neighbours of point k, wrapping round a loop, repeating the ends of
  // an open line.
  auto at = [&](long k) -> const ContourPoint& {
    if (line.closed) return kept[std::size_t((k % long(n) + long(n)) % long(n))];
    return kept[std::size_t(std::clamp(k, 0L, long(n) - 1))];
  };
  svg.markup("<path %s d=\"M%.1f %.1f", attributes, kept[0].x, kept[0].y);
  const long pieces = line.closed ? long(n) : long(n) - 1;
  for (long k = 0; k < pieces; ++k) {
    const ContourPoint& p0 = at(k - 1);
    const ContourPoint& p1 = at(k);
    const ContourPoint& p2 = at(k + 1);
    const ContourPoint& p3 = at(k + 2);
    svg.markup("C%.1f %.1f %.1f %.1f %.1f %.1f", p1.x + (p2.x - p0.x) / 6,
               p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6, p2.y - (p3.y - p1.y) / 6,
               p2.x, p2.y);
  }
  svg.markup("%s", line.closed ? "Z\"/>\n" : "\"/>\n");
}

}  // namespace ulvo
