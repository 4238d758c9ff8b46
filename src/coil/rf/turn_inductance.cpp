/*
 * Builds the dense matrix of ring-to-ring inductances, either from one row of values keyed by ring
 * distance or pair by pair over the lower triangle, and totals such a matrix. Both functions
 * address entry (i, j) as i * turns + j, so the count given to the total must be the one the
 * matrix was built with.
 */
#include "coil/rf/turn_inductance.h"

#include <cmath>
#include <cstdlib>

#include "coil/loop_mutual_maxwell.h"
#include "model/constants.h"

namespace ulvo {

std::vector<double> turn_inductance(const std::vector<CoilRing>& rings, double rho,
                                    double own_term, bool even_row) {
  const int turns = static_cast<int>(rings.size());
  std::vector<double> matrix(static_cast<std::size_t>(turns) * turns);
  auto own = [&](const CoilRing& ring) {
    return ring.weight * ring.weight * kMu0Exact * ring.radius *
           (std::log(8.0 * ring.radius / rho) + own_term);
  };
  // A single ring has no rings[1] to take the pitch from, so it goes to the general loop below.
  if (even_row && turns > 1) {
    const double pitch = rings[1].height - rings[0].height;
    std::vector<double> by_distance(turns);
    by_distance[0] = own(rings[0]);
    // No weights enter here, which holds only while each ring is one whole turn. Four turns take
    // three kernel calls, against six in the pairwise loop.
    for (int distance = 1; distance < turns; ++distance)
      by_distance[distance] = loop_mutual_maxwell(rings[0].radius, rings[0].radius, distance * pitch);
    for (int i = 0; i < turns; ++i)
      for (int j = 0; j < turns; ++j)
        matrix[static_cast<std::size_t>(i) * turns + j] = by_distance[std::abs(i - j)];
    return matrix;
  }
  for (int i = 0; i < turns; ++i) {
    matrix[static_cast<std::size_t>(i) * turns + i] = own(rings[i]);
    for (int j = 0; j < i; ++j) {
      double mutual = rings[i].weight * rings[j].weight *
                      loop_mutual_maxwell(rings[i].radius, rings[j].radius,
                                        rings[i].height - rings[j].height);
      matrix[static_cast<std::size_t>(i) * turns + j] = mutual;
      matrix[static_cast<std::size_t>(j) * turns + i] = mutual;
    }
  }
  return matrix;
}

double network_inductance(const std::vector<double>& inductance, int turns) {
  double sum = 0.0;
  for (int i = 0; i < turns; ++i) {
    double row = 0.0;
    for (int j = 0; j < turns; ++j) row += inductance[static_cast<std::size_t>(i) * turns + j];
    sum += row;
  }
  return sum;
}

}  // namespace ulvo
