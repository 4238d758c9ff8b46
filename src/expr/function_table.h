// The functions of the expression language, one row each: the name it is
// written with, the arguments it takes and the messages about them. The
// parser reads every call by its row, the evaluator computes it by its row
// and the printed form of an expression names it by its row.
//
// A new function is its enumerator in Function (model/records.h), its row
// here at the same place, and its case in the calculator that computes it
// (the calculator's coil_function, given the call's coils and numbers). A
// shape of arguments not used yet (two coils and a number, a coil and two
// numbers, an optional trailing number) needs nothing more: the parser and
// the evaluator read and pass any shape that fits kMaxCallCoils and
// kMaxCallNumbers.
#pragma once

#include <cstring>
#include <iterator>

#include "model/records.h"

namespace ulvo {

// The arguments of a call, in the order they are written: coil names first,
// then numbers (expressions), the last `optional_numbers` of which may be
// left out. A function of coils is computed by the calculator the evaluator
// is given; a function of a number alone by the evaluator itself.
struct FunctionShape {
  int coils;
  int numbers;
  int optional_numbers = 0;
};

constexpr int kMaxCallCoils = 2;
constexpr int kMaxCallNumbers = 2;

struct FunctionRow {
  const char* name;
  FunctionShape shape;
  Function id;
  // The message for a missing "," before an argument after the first.
  const char* faulty_arguments;
  // The unit of the result in SI base units, written after a number of the
  // SI printer; "" for a pure number.
  const char* unit = "";
};

inline constexpr FunctionShape kOfNumber{0, 1};
inline constexpr FunctionShape kOfCoil{1, 0};
inline constexpr FunctionShape kOfTwoCoils{2, 0};
inline constexpr FunctionShape kOfCoilAndNumber{1, 1};
inline constexpr FunctionShape kOfCoilAndTwoNumbers{1, 2};
inline constexpr FunctionShape kOfCoilAndOptionalNumber{1, 0, 1};

inline constexpr FunctionRow kFunctions[] = {
    {"SQRT", kOfNumber, Function::SQRT, nullptr},
    {"SIN", kOfNumber, Function::SIN, nullptr},
    {"COS", kOfNumber, Function::COS, nullptr},
    {"EXP", kOfNumber, Function::EXP, nullptr},
    {"LN", kOfNumber, Function::LN, nullptr},
    {"ABS", kOfNumber, Function::ABS, nullptr},
    {"SELF", kOfCoil, Function::SELF, nullptr, "H"},
    {"RESISTANCE", kOfCoil, Function::RESISTANCE, nullptr, "ohm"},
    {"LENGTH", kOfCoil, Function::LENGTH, nullptr, "m"},
    {"MUTUAL", kOfTwoCoils, Function::MUTUAL, "faulty arguments to mutual()", "H"},
    {"COUPLING", kOfTwoCoils, Function::COUPLING, "faulty arguments to coupling()"},
    {"ACRESISTANCE", kOfCoilAndNumber, Function::ACRESISTANCE,
     "faulty arguments to acresistance()", "ohm"},
    {"QUALITY", kOfCoilAndNumber, Function::QUALITY, "faulty arguments to quality()"},
    {"ACINDUCTANCE", kOfCoilAndNumber, Function::ACINDUCTANCE,
     "faulty arguments to acinductance()", "H"},
    {"CAPACITANCE", kOfCoil, Function::CAPACITANCE, nullptr, "F"},
    {"RESONANCE", kOfCoil, Function::RESONANCE, nullptr, "Hz"},
    // The top load, farads, may be left out.
    {"GROUNDEDRESONANCE", kOfCoilAndOptionalNumber, Function::GROUNDEDRESONANCE,
     "faulty arguments to groundedresonance()", "Hz"},
    // Tesla per ampere of the coil's larger end current.
    {"BZ", kOfCoilAndTwoNumbers, Function::BZ, "faulty arguments to bz()", "T/A"},
    {"BR", kOfCoilAndTwoNumbers, Function::BR, "faulty arguments to br()", "T/A"},
};

// Every function has its row, at the place of its enumerator; its
// arguments fit a call's; a function without coils takes one number; a
// function of more than one argument says what is wrong when a "," is
// missing.
constexpr bool well_formed(const FunctionRow& row, int index) {
  const FunctionShape& shape = row.shape;
  const int arguments = shape.coils + shape.numbers + shape.optional_numbers;
  return static_cast<int>(row.id) == index && shape.coils <= kMaxCallCoils &&
         shape.numbers + shape.optional_numbers <= kMaxCallNumbers &&
         (shape.coils > 0 || (shape.numbers == 1 && shape.optional_numbers == 0)) &&
         (arguments == 1 || row.faulty_arguments != nullptr);
}
constexpr bool function_table_is_well_formed() {
  for (int i = 0; i < kFunctionCount; ++i)
    if (!well_formed(kFunctions[i], i)) return false;
  return true;
}
static_assert(std::size(kFunctions) == kFunctionCount);
static_assert(function_table_is_well_formed());

inline const FunctionRow& function_row(Function id) {
  return kFunctions[static_cast<int>(id)];
}

// The function written with an upper-case name, or none.
inline const FunctionRow* find_function(const char* name) {
  for (const FunctionRow& row : kFunctions)
    if (std::strcmp(name, row.name) == 0) return &row;
  return nullptr;
}

}  // namespace ulvo
