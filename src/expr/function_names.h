// The function names of the expression language, in the order the parser
// tests them.
#pragma once

#include "model/records.h"

namespace ulvo {

struct MathFuncName {
  const char* name;
  MathFunc func;
};
struct CoilFuncName {
  const char* name;
  CoilFunc func;
};
struct PairFuncName {
  const char* name;
  PairFunc func;
  const char* faulty_arguments;  // the message for a missing ","
};
struct RfFuncName {
  const char* name;
  RfFunc func;
  const char* faulty_arguments;  // for a missing "," before the frequency
};

inline constexpr MathFuncName kMathFuncNames[] = {
    {"SQRT", MathFunc::SQRT}, {"SIN", MathFunc::SIN}, {"COS", MathFunc::COS},
    {"EXP", MathFunc::EXP},   {"LN", MathFunc::LN},   {"ABS", MathFunc::ABS},
};
inline constexpr CoilFuncName kCoilFuncNames[] = {
    {"SELF", CoilFunc::SELF},
    {"RESISTANCE", CoilFunc::RESISTANCE},
    {"LENGTH", CoilFunc::LENGTH},
};
inline constexpr PairFuncName kPairFuncNames[] = {
    {"MUTUAL", PairFunc::MUTUAL, "faulty arguments to mutual()"},
    {"COUPLING", PairFunc::COUPLING, "faulty arguments to coupling()"},
};

inline constexpr RfFuncName kRfFuncNames[] = {
    {"ACRESISTANCE", RfFunc::ACRESISTANCE, "faulty arguments to acresistance()"},
    {"QUALITY", RfFunc::QUALITY, "faulty arguments to quality()"},
    {"CAPACITANCE", RfFunc::CAPACITANCE, nullptr},
    {"RESONANCE", RfFunc::RESONANCE, nullptr},
};

// The name a radio-frequency function is written with, for messages and
// printed expressions.
inline const char* rf_func_name(RfFunc func) {
  for (const RfFuncName& entry : kRfFuncNames)
    if (entry.func == func) return entry.name;
  return "?rffunc";
}

}  // namespace ulvo
