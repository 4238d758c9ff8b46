// "-merge FILE...": the -json documents of the parts of one sweep (each
// written with -rows) read back and joined into what the whole run writes:
// every part's rows in the files' order or, for MAXIMISE and MINIMISE, the
// best of the parts' chosen rows, the first in row order among equal ones,
// as the whole run chooses.
#pragma once

#include <cstdio>
#include <vector>

#include "expr/evaluator.h"
#include "model/cell_text.h"
#include "model/model.h"
#include "model/row_sink.h"

namespace ulvo {

// The whole run's JSON document, from the parts alone.
void merge_json_parts(const std::vector<const char*>& files, std::FILE* out);

// The whole run's rows handed to `sink`, as the results run of the input in
// `model` (its columns made) hands them: the parts' values, in the cells'
// texts of `style`, at the range values the sweep has at each row, which are
// reached by walking the ranges without computing any column. The parts'
// columns must be the input's, and their rows must be the sweep's, all of
// them.
void merge_parts_into(Model& model, Evaluator& evaluator, const std::vector<const char*>& files,
                      RowSink& sink, InductanceText style);

}  // namespace ulvo
