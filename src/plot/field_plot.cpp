#include "plot/field_plot.h"

#include "model/error.h"

namespace ulvo {

void run_field_plot(Evaluator&, const Coil&, std::FILE*) {
  fatal_error("field plots are not available yet\n");
}

}  // namespace ulvo
