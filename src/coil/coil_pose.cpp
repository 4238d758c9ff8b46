/*
 * Turns a coil's clauses into metres and radians and decides from them whether the coil counts as
 * off the axis. coil_pose does the evaluating and refusing, off_axis reads its result, and
 * refuse_off_axis_without_exact asks off_axis about the coils of a pair.
 */
#include "coil/coil_pose.h"

#include <cmath>

#include "model/constants.h"
#include "model/error.h"

namespace ulvo {

namespace {

double finite_value(const Coil& coil, const char* clause, double value) {
  if (!std::isfinite(value))
    fatal_error("%s has a %s that is not a finite number\n", coil.name, clause);
  return value;
}

}  // namespace

CoilPose coil_pose(Evaluator& evaluator, const Coil& coil) {
  CoilPose pose;
  constexpr double kRadiansPerDegree = kPi / 180.0;
  if (coil.offset != nullptr)
    pose.offset = finite_value(coil, "offset", evaluator.evaluate_length(coil.offset));
  // Checked in degrees, before the conversion; a tilt of 90 becomes about 1.5708.
  if (coil.tilt != nullptr)
    pose.tilt = finite_value(coil, "tilt", evaluator.evaluate(coil.tilt)) * kRadiansPerDegree;
  if (coil.tilt_direction != nullptr)
    pose.direction =
        finite_value(coil, "tilt_direction", evaluator.evaluate(coil.tilt_direction)) *
        kRadiansPerDegree;
  return pose;
}

bool off_axis(Evaluator& evaluator, const Coil& coil) {
  // A tilt_direction alone cannot take a coil off the axis, so it is not evaluated here.
  if (coil.offset == nullptr && coil.tilt == nullptr) return false;
  return coil_pose(evaluator, coil).off_axis();
}

void refuse_off_axis_without_exact(Evaluator& evaluator, const Coil& first, const Coil& second,
                                   const char* what) {
  // Compared by address, so two separate coils with equal values still count as different.
  if (&first == &second) return;
  for (const Coil* coil : {&first, &second})
    if (off_axis(evaluator, *coil))
      fatal_error("%s is off the common axis (offset or tilt): %s of coils off the axis "
                  "needs -exact\n", coil->name, what);
}

}  // namespace ulvo
