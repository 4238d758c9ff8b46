/*
 * Refuses a radio-frequency function by ending with an error that names the function and its first
 * coil.
 */
#include "expr/coil_calculator.h"

#include "model/error.h"

namespace ulvo {

void CoilCalculator::needs_radio_frequency(Function function,
                                          const CallArguments& arguments) {
  fatal_error("%s of %s needs the radio-frequency calculator\n",
              function_row(function).name, arguments.coils[0]->name);
}

}  // namespace ulvo
