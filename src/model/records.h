// The records that reading the input builds and the calculations read:
// compiled expressions, units, named definitions, swept ranges, coils and
// output columns.
#pragma once

#include <cstdint>
#include <cstddef>

namespace ulvo {

constexpr int kNameCapacity = 100;      // names, including the terminator
constexpr int kShortNameCapacity = 10;  // abbreviated coil names
constexpr int kHeadingCapacity = 100;
constexpr int kFormatCapacity = 50;

struct Symbol;
struct Coil;
struct Range;
struct UnitSpec;

enum NodeKind : int16_t {
  NODE_CONST = 0,
  NODE_OP = 1,
  NODE_SELECT = 2,
  NODE_SYMBOL = 3,
  NODE_COIL = 4,
  NODE_RANGE = 5,
  NODE_CALL = 6,
  NODE_UNIT = 7,
};

// The functions an expression can call, named by enumeration so that nodes
// stay plain data. Each is a row of one table (expr/function_table.h), in
// this order, which gives its name and the arguments it takes.
enum class Function : int16_t {
  SQRT, SIN, COS, EXP, LN, ABS,  // of a number
  SELF, RESISTANCE, LENGTH,      // of a coil
  MUTUAL, COUPLING,              // of two coils
  // of a coil at radio frequency, the first three at a frequency in hertz,
  // the last with an optional top load in farads
  ACRESISTANCE, QUALITY, ACINDUCTANCE, CAPACITANCE, RESONANCE, GROUNDEDRESONANCE,
  BZ, BR,                        // of a coil at a point (r, z)
};
constexpr int kFunctionCount = static_cast<int>(Function::BR) + 1;  // the last

// A call of a function: its arguments come before it in the list, the
// numbers first, then the coils, each in the order written.
struct FunctionCall {
  Function function;
  int16_t numbers;  // as many as were written: trailing ones may be optional
};

// One node of a compiled expression. An expression is the first node of a
// singly linked list in postfix order; lists are never changed once built,
// so the same list may be shared (pointer identity is meaningful).
struct ExprNode {
  int16_t kind = NODE_CONST;
  union Payload {
    double number;
    char op;  // one of * + - / < = >
    Symbol* symbol;
    Coil* coil;
    Range* range;
    FunctionCall call;
    UnitSpec* unit;
  } payload{0.0};
  ExprNode* next = nullptr;
};

// Metres per written unit, or the conversion of the wire-gauge suffix.
struct UnitSpec {
  double factor = 0.0;
  double (*convert)(double) = nullptr;
  const char* label = "";
};

// The last value of a definition or a coil function and what it holds for.
// Its evaluation is a pure function of the range values and of S on entry:
// so is the value, and so is S when the evaluation leaves (coil functions
// write S as they work). The value holds while the range values are those of
// range_epoch and, if the evaluation read S before writing it, while S is
// entry_s (bit for bit); using it puts back into S what the evaluation left.
struct RememberedValue {
  std::uint64_t range_epoch = 0;  // 0: nothing remembered
  bool reads_entry_s = false;
  bool writes_s = false;
  double entry_s = 0.0;
  double exit_s = 0.0;  // S as the evaluation left it, when writes_s
  double value = 0.0;
};

struct Symbol {
  char name[kNameCapacity] = {};
  ExprNode* expr = nullptr;
  // What the expression reaches, through definitions (and, for S, through
  // the bounds of ranges), worked out once when the definition is made so
  // that questions about long chains of definitions cost nothing.
  bool reaches_s = false;
  bool reaches_range = false;
  // The definition's last value, and when it holds (see RememberedValue).
  RememberedValue remembered;
};

// A swept parameter: one for every [from a to b step c] written.
struct Range {
  ExprNode* from = nullptr;
  ExprNode* to = nullptr;
  ExprNode* step = nullptr;
  double value = 0.0;
  double saved = 0.0;
  int line = 0;  // where it was written, for the errors of the sweep
};

struct Coil {
  char name[kNameCapacity] = {};
  char short_name[kShortNameCapacity] = {};
  ExprNode* radius1 = nullptr;  // lengths: lists that start with a unit node
  ExprNode* radius2 = nullptr;
  ExprNode* height1 = nullptr;
  ExprNode* height2 = nullptr;
  ExprNode* conductor = nullptr;
  ExprNode* turns = nullptr;    // plain expressions
  ExprNode* current = nullptr;  // optional
  // How the wire is wound, for the accurate mode's MUTUAL of two windings
  // that both state it: the sense (+1 right-handed, -1 left-handed, 0 not
  // stated) and the start angle about the common axis (degrees, optional).
  int sense = 0;
  ExprNode* start = nullptr;
  // Where the coil stands off the common axis (all optional, 0 when not
  // written): its axis moved by `offset` (a length) along x, and turned by
  // `tilt` degrees about a line through its centre, leaning toward the
  // azimuth `tilt_direction` (degrees about the common axis from +x).
  ExprNode* offset = nullptr;
  ExprNode* tilt = nullptr;
  ExprNode* tilt_direction = nullptr;
};

// How a column's cell is written when it does not use its format: the
// inductance printer (uH, mH or H by magnitude) or the SI printer (a number
// of significant figures with an SI prefix and the column's unit).
enum class CellPrinter : int16_t { NONE, INDUCTANCE, SI };

struct Column {
  char heading[kHeadingCapacity] = {};
  char format[kFormatCapacity] = {};
  int16_t width = 0;
  ExprNode* expr = nullptr;
  CellPrinter printer = CellPrinter::NONE;
  int16_t significant_figures = 0;  // of the SI printer
  // The unit of the column's values when its expression is a call of a
  // function whose result has one ("H", "ohm", ...); "" otherwise. Only the
  // SI printer writes it.
  const char* unit = "";
};

}  // namespace ulvo
