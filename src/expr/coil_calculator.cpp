#include "expr/coil_calculator.h"

#include "expr/function_table.h"
#include "model/error.h"

namespace ulvo {

double CoilCalculator::rf_function(Function func, const Coil& coil, double) {
  fatal_error("%s of %s needs the radio-frequency calculator\n", function_row(func).name,
              coil.name);
}

}  // namespace ulvo
