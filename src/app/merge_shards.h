// "-merge FILE...": the -json documents of the parts of one sweep (each
// written with -rows) read back and joined into the document the whole run
// writes: every part's rows in the files' order or, for MAXIMISE and
// MINIMISE, the best of the parts' chosen rows, the first in row order among
// equal ones, as the whole run chooses.
#pragma once

#include <cstdio>
#include <vector>

namespace ulvo {

void merge_json_parts(const std::vector<const char*>& files, std::FILE* out);

}  // namespace ulvo
