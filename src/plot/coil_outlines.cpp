/*
 * Collects, coil by coil, the chords that trace each winding.
 */
#include "plot/coil_outlines.h"

#include "coil/placement.h"

namespace ulvo {

std::vector<OutlineChord> coil_outlines(Evaluator& evaluator) {
  std::vector<OutlineChord> chords;
  for (const Coil& coil : evaluator.model().coils) {
    const WindingPlacement placement = place_winding(evaluator, coil, kOutlineChords);
    // Cut into 20 steps, so positions 0 to 20 are valid and each inner one is evaluated for two
    // chords.
    for (int i = 0; i < kOutlineChords; ++i) {
      OutlineChord chord;
      chord.z1 = placement.height.at(evaluator, i);
      chord.z2 = placement.height.at(evaluator, i + 1);
      chord.r1 = placement.radius.at(evaluator, i);
      chord.r2 = placement.radius.at(evaluator, i + 1);
      chords.push_back(chord);
    }
  }
  return chords;
}

}  // namespace ulvo
