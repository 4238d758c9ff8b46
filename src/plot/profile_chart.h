// The turn profile as an SVG chart: each turn's dV as a bar on the left
// axis, the running total V as a line on the right axis, against the turn
// number. Keeps the rows and draws the chart once they are all in.
#pragma once

#include <cstdio>
#include <vector>

#include "coil/profile.h"

namespace ulvo {

class ProfileChart : public ProfileRowWriter {
 public:
  ProfileChart(std::FILE* out, const Coil& profiled, const Coil& source);
  void write_profile_row(int turn, double turn_mutual, double running_total) override;
  // Draws the chart; a profile of no rows is refused.
  void finish();

 private:
  std::FILE* out_;
  const Coil& profiled_;
  const Coil& source_;
  std::vector<double> turns_;
  std::vector<double> turn_mutuals_;
  std::vector<double> running_totals_;
};

}  // namespace ulvo
