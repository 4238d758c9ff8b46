#include "expr/coil_calculator.h"

#include "expr/function_names.h"
#include "model/error.h"

namespace ulvo {

double CoilCalculator::rf_function(RfFunc func, const Coil& coil, double) {
  fatal_error("%s of %s needs the radio-frequency calculator\n", rf_func_name(func),
              coil.name);
}

}  // namespace ulvo
