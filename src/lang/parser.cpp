#include "lang/parser.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "expr/function_table.h"
#include "model/units.h"
#include "model/wire_gauge.h"

namespace ulvo {

namespace {

// A list under construction: its first and last node, so that joining two
// lists costs nothing however long they are. It may be empty (a call
// without numbers has no list of them).
struct List {
  ExprNode* first = nullptr;
  ExprNode* last = nullptr;
};

// The binary operators, tightest first, with their priorities as Lua's
// parser gives them: an operator's right operand is what follows up to the
// next operator whose left priority is no higher than this one's right
// priority. Equal priorities group to the left (10-4-3 is (10-4)-3); a
// comparison's right priority is below its left, so a comparison groups to
// the right (1<2<3 is 1<(2<3)): its right operand is the rest of the chain,
// one level of nesting deeper.
struct BinaryOperator {
  char op;
  int left;
  int right;
  bool nests;
};
constexpr BinaryOperator kBinaryOperators[] = {
    {'*', 3, 3, false}, {'/', 3, 3, false},
    {'+', 2, 2, false}, {'-', 2, 2, false},
    {'>', 1, 0, true},  {'<', 1, 0, true},  {'=', 1, 0, true},
};
// Below every right priority: at the end of an expression every operator
// still waiting takes its right operand.
constexpr int kEveryOperator = 0;

// The grammar, loosest level first:
//
//   expression = comparison [ "?" expression ":" expression ]
//   comparison = sum [ (">" | "<" | "=") comparison ]
//   sum        = product { ("+" | "-") product }
//   product    = primary { ("*" | "/") primary }
//   primary    = "(" expression ")" | call | name | range | number
//   call       = function-name "(" arguments ")"
//   range      = "[" "from" expression "to" expression "step" expression "]"
//
// The three levels of binary operators are read by one loop over the table
// of priorities. An expression inside another (in parentheses, a call's
// number, a range's bound, a part of ?:) is read by the same loop: it is
// entered on the parser's own stack of open expressions, together with
// what waits for its value, instead of by recursion, so nesting is bounded
// by kMaxExpressionNesting and memory, never by the machine's stack.
class Parser {
 public:
  Parser(Lexer& lexer, Model& model) : lexer_(lexer), model_(model) {}

  List expression();

 private:
  // What waits for the value of an open expression.
  enum class Waiting : std::uint8_t {
    RESULT,       // the caller of parse_expression
    PARENTHESIS,  // its ")"
    CALL,         // a call, for one of its numbers
    RANGE,        // a range, for one of its bounds
    THEN,         // ?:, for the value when the condition holds
    ELSE,         // ?:, for the value when it does not
  };
  struct OpenExpression {
    Waiting waiting;
    List held{};  // THEN: the condition; ELSE: it and the THEN part;
                  // CALL: the numbers read; RANGE: the range's node
    List coils{};                      // CALL: its coils
    const FunctionRow* row = nullptr;  // CALL: its function
    int count = 0;  // CALL: the numbers read; RANGE: the bounds read
    std::size_t operators_base = 0;  // where its waiting operators begin
  };
  // A binary operator read, with its left operand, waiting for its right.
  struct WaitingOperator {
    const BinaryOperator* op;
    List left;
  };

  void enter_level();
  void open(OpenExpression expression);
  bool binary_operator(List& operand);
  void take_operands(List& operand, int priority);
  bool end_expression(List& value);
  bool primary(List& operand);
  void range();
  bool call(const FunctionRow& row, List& operand);
  bool go_on_with_call(const OpenExpression& call, List& operand);
  bool another_number(const OpenExpression& call);
  List finish_call(const OpenExpression& call);
  bool next_call_number(OpenExpression& call, List& value);
  bool next_range_bound(OpenExpression& range, List& value);
  List symbol(const char* name);
  List coil_reference();
  List number();

  List single(int16_t kind) {
    ExprNode* node = model_.new_node(kind);
    return {node, node};
  }
  static void append(List& list, List tail) {
    if (tail.first == nullptr) return;
    if (list.first == nullptr) {
      list = tail;
      return;
    }
    list.last->next = tail.first;
    list.last = tail.last;
  }

  Lexer& lexer_;
  Model& model_;
  std::vector<OpenExpression> open_expressions_;
  std::vector<WaitingOperator> operators_;
  int depth_ = 0;  // open expressions and comparisons waiting for their right side
};

// Reads operands and the operators between them until the outermost
// expression ends. After each operand, either an operator follows (and the
// next operand is read), or the innermost open expression ends; then what
// waited for it either has its own operand complete (a parenthesis closed,
// a call or a range read to its end), or opens one more expression to read
// (the next number of a call, the next bound of a range, a part of ?:).
List Parser::expression() {
  open(OpenExpression{Waiting::RESULT});
  for (;;) {
    List operand;
    if (!primary(operand)) continue;  // it opened an expression: read it first
    while (!binary_operator(operand)) {
      if (!end_expression(operand)) break;
      if (open_expressions_.empty()) return operand;
    }
  }
}

// One more level of nesting: an expression opened, or a comparison waiting
// for the rest of its chain.
void Parser::enter_level() {
  if (++depth_ > kMaxExpressionNesting)
    lexer_.input_error("expression nested more than %d deep", kMaxExpressionNesting);
}

void Parser::open(OpenExpression expression) {
  enter_level();
  expression.operators_base = operators_.size();
  open_expressions_.push_back(expression);
}

// comparison = sum [ (">" | "<" | "=") comparison ]
// sum        = product { ("+" | "-") product }
// product    = primary { ("*" | "/") primary }
// An operator after an operand first gives the operators waiting before it
// that bind at least as tightly their right operand, then waits for its
// own. False when no operator follows.
bool Parser::binary_operator(List& operand) {
  const BinaryOperator* found = nullptr;
  for (const BinaryOperator& candidate : kBinaryOperators)
    if (lexer_.expect_char(candidate.op)) {
      found = &candidate;
      break;
    }
  if (found == nullptr) return false;
  take_operands(operand, found->left);
  if (found->nests) enter_level();
  operators_.push_back(WaitingOperator{found, operand});
  return true;
}

// The operators of the innermost open expression that wait with a right
// priority of at least `priority` take `operand` as their right operand,
// the last one first; `operand` becomes what they make.
void Parser::take_operands(List& operand, int priority) {
  while (operators_.size() > open_expressions_.back().operators_base &&
         operators_.back().op->right >= priority) {
    WaitingOperator waiting = operators_.back();
    operators_.pop_back();
    if (waiting.op->nests) --depth_;
    append(waiting.left, operand);
    List node = single(NODE_OP);
    node.first->payload.op = waiting.op->op;
    append(waiting.left, node);
    operand = waiting.left;
  }
}

// expression = comparison [ "?" expression ":" expression ]
// The innermost open expression ends with `value` (no operator follows) and
// hands it to what waits for it. True when `value` is then a complete
// operand of the enclosing expression (or the result, when none is left);
// false when one more expression has been opened.
bool Parser::end_expression(List& value) {
  take_operands(value, kEveryOperator);
  if (lexer_.expect_char('?')) {
    open(OpenExpression{Waiting::THEN, value});
    return false;
  }
  for (;;) {
    OpenExpression done = open_expressions_.back();
    open_expressions_.pop_back();
    --depth_;
    switch (done.waiting) {
      case Waiting::RESULT:
        return true;
      case Waiting::PARENTHESIS:
        if (!lexer_.expect_char(')')) lexer_.input_error("missing )");
        return true;
      case Waiting::THEN:
        append(done.held, value);
        if (!lexer_.expect_char(':'))
          lexer_.input_error("expecting ':' in tertiary operator");
        open(OpenExpression{Waiting::ELSE, done.held});
        return false;
      case Waiting::ELSE:
        // The ?: is complete, and with it the expression that holds its
        // condition: that one ends too.
        append(done.held, value);
        append(done.held, single(NODE_SELECT));
        value = done.held;
        continue;
      case Waiting::CALL:
        return next_call_number(done, value);
      case Waiting::RANGE:
        return next_range_bound(done, value);
    }
  }
}

// primary = "(" expression ")" | call | name | range | number
// True when `operand` holds the primary; false when it has opened the
// expression it goes on with.
bool Parser::primary(List& operand) {
  if (lexer_.expect_char('(')) {
    open(OpenExpression{Waiting::PARENTHESIS});
    return false;
  }
  char name[kNameCapacity];
  if (lexer_.read_word(name) > 0) {
    // A function name is a call only when "(" follows; otherwise it is an
    // ordinary name, looked up as a definition.
    const FunctionRow* row = find_function(name);
    if (row != nullptr && lexer_.expect_char('(')) return call(*row, operand);
    operand = symbol(name);
    return true;
  }
  if (lexer_.expect_char('[')) {
    range();
    return false;
  }
  operand = number();
  return true;
}

// range = "[" "from" expression "to" expression "step" expression "]"
// The range joins the list before its bounds are read, so a range written
// inside a bound comes after it. Its "[" has been read; its bounds are read
// as expressions of their own (next_range_bound).
void Parser::range() {
  Range* created = model_.new_range();
  created->line = lexer_.line_number();
  List node = single(NODE_RANGE);
  node.first->payload.range = created;
  if (!lexer_.match_keyword("from")) lexer_.input_error("missing 'from' in range");
  open(OpenExpression{Waiting::RANGE, node});
}

// call      = function-name "(" arguments ")"
// arguments = the coils, then the numbers (expressions), that the
//             function's row names, separated by ","; optional numbers at
//             the end may be left out with their ","
bool Parser::call(const FunctionRow& row, List& operand) {
  OpenExpression call{Waiting::CALL};
  call.row = &row;
  for (int i = 0; i < row.shape.coils; ++i) {
    if (i > 0 && !lexer_.expect_char(',')) lexer_.input_error("%s", row.faulty_arguments);
    append(call.coils, coil_reference());
  }
  return go_on_with_call(call, operand);
}

// After its coils or one of its numbers, a call opens the expression of its
// next number, or ends in `operand`.
bool Parser::go_on_with_call(const OpenExpression& call, List& operand) {
  if (another_number(call)) {
    open(call);
    return false;
  }
  operand = finish_call(call);
  return true;
}

// Whether the call goes on with a number; the "," before it is read here.
bool Parser::another_number(const OpenExpression& call) {
  const FunctionShape& shape = call.row->shape;
  const bool first_argument = shape.coils == 0 && call.count == 0;
  if (call.count < shape.numbers) {
    if (!first_argument && !lexer_.expect_char(','))
      lexer_.input_error("%s", call.row->faulty_arguments);
    return true;
  }
  return call.count < shape.numbers + shape.optional_numbers && lexer_.expect_char(',');
}

// One of a call's numbers has been read.
bool Parser::next_call_number(OpenExpression& call, List& value) {
  append(call.held, value);
  ++call.count;
  return go_on_with_call(call, value);
}

// The call's list: its numbers come first, then its coils and the call: the
// numbers are computed before the coils are pushed, so numbers that call
// further coil functions never pile coils up on the coil stack. Being part
// of the call's list, they are seen by the queries (ranges, S, coils named).
List Parser::finish_call(const OpenExpression& call) {
  if (!lexer_.expect_char(')')) lexer_.input_error("missing closing ')'");
  List result = call.held;
  append(result, call.coils);
  List node = single(NODE_CALL);
  node.first->payload.call = {call.row->id, static_cast<int16_t>(call.count)};
  append(result, node);
  return result;
}

// One of a range's bounds has been read. The bounds are lists of their
// own, held by the range; the range's node is the operand.
bool Parser::next_range_bound(OpenExpression& range, List& value) {
  Range& record = *range.held.first->payload.range;
  switch (range.count++) {
    case 0:
      record.from = value.first;
      if (!lexer_.match_keyword("to")) lexer_.input_error("missing 'to' in range");
      open(range);
      return false;
    case 1:
      record.to = value.first;
      if (!lexer_.match_keyword("step")) lexer_.input_error("missing 'step' in range");
      open(range);
      return false;
    default:
      record.step = value.first;
      if (!lexer_.expect_char(']')) lexer_.input_error("range missing closing ']'");
      value = range.held;
      return true;
  }
}

List Parser::symbol(const char* name) {
  Symbol* symbol = model_.find_symbol(name);
  if (symbol == nullptr) lexer_.input_error("undefined symbol [%s]", name);
  List node = single(NODE_SYMBOL);
  node.first->payload.symbol = symbol;
  return node;
}

List Parser::coil_reference() {
  char name[kNameCapacity];
  if (lexer_.read_word(name) == 0) lexer_.input_error("missing coil name");
  Coil* coil = model_.find_coil(name);
  if (coil == nullptr) lexer_.input_error("undefined coil");
  List node = single(NODE_COIL);
  node.first->payload.coil = coil;
  return node;
}

// Length of the decimal number at text: optional sign, digits with an
// optional decimal point (at least one digit), optional exponent. Only this
// is handed to the conversion, so hexadecimal and "inf" forms never count.
int decimal_number_length(const char* text) {
  int i = 0;
  if (text[i] == '+' || text[i] == '-') ++i;
  int digits = 0;
  while (text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (text[i] == '.') {
    ++i;
    while (text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (text[i] == 'e' || text[i] == 'E') {
    int j = i + 1;
    if (text[j] == '+' || text[j] == '-') ++j;
    if (text[j] >= '0' && text[j] <= '9') {
      while (text[j] >= '0' && text[j] <= '9') ++j;
      i = j;
    }
  }
  return i;
}

List Parser::number() {
  lexer_.skip_blanks();
  int length = decimal_number_length(lexer_.cursor());
  if (length == 0) lexer_.input_error("not a valid expression");
  const std::string text(lexer_.cursor(), length);
  List node = single(NODE_CONST);
  node.first->payload.number = std::strtod(text.c_str(), nullptr);
  lexer_.advance(length);
  return node;
}

}  // namespace

ExprNode* parse_expression(Lexer& lexer, Model& model) {
  return Parser(lexer, model).expression().first;
}

ExprNode* parse_length(Lexer& lexer, Model& model) {
  ExprNode* value = parse_expression(lexer, model);
  if (lexer.expect_char('"') || lexer.match_keyword("inches") ||
      lexer.match_keyword("inch"))
    return model.new_unit_node(value, kInchToMetre, nullptr, kInchLabel);
  if (lexer.match_keyword("mm"))
    return model.new_unit_node(value, kMillimetreToMetre, nullptr,
                               kMillimetreLabel);
  if (lexer.expect_char('\''))
    return model.new_unit_node(value, kFootToMetre, nullptr, kFootLabel);
  if (lexer.match_keyword("awg"))
    return model.new_unit_node(value, 0.0, gauge_to_radius, kGaugeLabel);
  return model.new_unit_node(value, model.default_unit.factor, nullptr,
                             model.default_unit.label);
}

}  // namespace ulvo
