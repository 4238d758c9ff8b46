// The run modes, chosen after the whole input has been read: the results
// table, the turn profile's table, or the field; each into the sink its
// output format makes.
#pragma once

#include <cstdint>
#include <optional>

#include "app/loaded_input.h"
#include "app/output_formats.h"
#include "app/run.h"
#include "model/step_watch.h"

namespace ulvo {

// `watch` hears of every finished row, turn or block of the field sum.
void run_chosen_mode(LoadedInput& loaded, const OutputFormatRow& format,
                     const OutputPlace& place, EngineChoice engine, StepWatch& watch);

// "-merge" with a format other than JSON: the whole run's output of the
// input's sweep, in that format, from the -json documents of its parts
// (the options' merge_files).
void run_merge_mode(LoadedInput& loaded, const OutputFormatRow& format, const OutputPlace& place);

// The number of rows of the input's sweep (the numbers -rows takes): known
// ahead where every range bound is a plain number, else (when `walk`) found
// by walking the ranges; none where neither can tell (a bound that reads S,
// or without `walk`). An error for an input that is no sweep.
std::optional<std::uint64_t> sweep_row_count(LoadedInput& loaded, bool walk = true);
// "-count": that number, or why it cannot be known.
void print_row_count(LoadedInput& loaded, std::FILE* out);

}  // namespace ulvo
