#include "expr/coil_calculator.h"

#include "expr/function_names.h"
#include "model/error.h"

namespace ulvo {

double CoilCalculator::rf_function(RfFunc func, const Coil& coil, double) {
  const char* name = "?";
  for (const RfFuncName& entry : kRfFuncNames)
    if (entry.func == func) name = entry.name;
  fatal_error("%s of %s needs the radio-frequency calculator\n", name, coil.name);
}

}  // namespace ulvo
