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
// lists costs nothing however long they are.
struct List {
  ExprNode* first;
  ExprNode* last;
};

// The grammar, loosest level first:
//
//   expression = comparison [ "?" expression ":" expression ]
//   comparison = sum [ (">" | "<" | "=") comparison ]   (groups to the right)
//   sum        = product { ("+" | "-") product }
//   product    = primary { ("*" | "/") primary }
//   primary    = "(" expression ")" | call | name | range | number
//   range      = "[" "from" expression "to" expression "step" expression "]"
//
// It is read by recursive descent, but the descent keeps its own stack of
// rules in progress (frames) instead of the machine's, so nesting is bounded
// by kMaxExpressionNesting and memory, never by the C++ stack. Each rule is a
// few steps: a step either reads, or calls a rule (pushes its frame and
// names the step that continues when it returns), or returns a list to the
// step of the frame below.
class Parser {
 public:
  Parser(Lexer& lexer, Model& model) : lexer_(lexer), model_(model) {}

  List expression();

 private:
  enum class Step : std::uint8_t {
    EXPRESSION,
    AFTER_CONDITION,
    AFTER_THEN,
    AFTER_ELSE,
    COMPARISON,
    SUM,
    PRODUCT,
    BINARY_OPERATOR,
    AFTER_RIGHT_OPERAND,
    PRIMARY,
    AFTER_PARENTHESIS,
    AFTER_CALL_NUMBER,
    AFTER_RANGE_FROM,
    AFTER_RANGE_TO,
    AFTER_RANGE_STEP,
  };

  // The three levels of binary operators: the operators in the order they
  // are tried, where the left operand and each right operand come from (a
  // comparison's right side is the whole rest of the chain: it groups to the
  // right), and whether that right side is one more level of nesting.
  struct BinaryLevel {
    Step rule;
    const char* operators;
    Step left_operand;
    Step right_operand;
    bool right_nests;
  };
  static constexpr BinaryLevel kBinaryLevels[] = {
      {Step::COMPARISON, "><=", Step::SUM, Step::COMPARISON, true},
      {Step::SUM, "+-", Step::PRODUCT, Step::PRODUCT, false},
      {Step::PRODUCT, "*/", Step::PRIMARY, Step::PRIMARY, false},
  };
  static const BinaryLevel& binary_level(Step rule) {
    for (const BinaryLevel& level : kBinaryLevels)
      if (level.rule == rule) return level;
    return kBinaryLevels[0];
  }

  struct Frame {
    Step step;
    bool nests;       // an expression, or the right side of a comparison
    const BinaryLevel* level = nullptr;  // of a binary-operator rule
    char op = 0;      // the operator waiting for its right operand
    List list{nullptr, nullptr};  // what the rule has built so far
    const FunctionRow* row = nullptr;  // a call: its function,
    List coils{nullptr, nullptr};      // its coils
    int numbers = 0;                   // and how many numbers it has read
  };

  void call(Frame& caller, Step resume, Step rule, bool nests);
  bool primary(Frame& frame, List& result);
  List call_coils(const FunctionRow& row);
  bool another_number(const FunctionRow& row, int read);
  List finish_call(const Frame& call);
  List coil_reference();
  List number();

  List single(int16_t kind) {
    ExprNode* node = model_.new_node(kind);
    return {node, node};
  }
  // Either list may be empty (a call without numbers or coils).
  static void append(List& list, List tail) {
    if (tail.first == nullptr) return;
    if (list.first == nullptr) {
      list = tail;
      return;
    }
    list.last->next = tail.first;
    list.last = tail.last;
  }
  void append_op(List& list, char op) {
    List node = single(NODE_OP);
    node.first->payload.op = op;
    append(list, node);
  }

  Lexer& lexer_;
  Model& model_;
  std::vector<Frame> frames_;
  int depth_ = 0;
};

// The caller continues at `resume` once the rule has returned.
void Parser::call(Frame& caller, Step resume, Step rule, bool nests) {
  caller.step = resume;
  if (nests && ++depth_ > kMaxExpressionNesting)
    lexer_.input_error("expression nested more than %d deep",
                       kMaxExpressionNesting);
  frames_.push_back(Frame{rule, nests});
}

List Parser::expression() {
  depth_ = 1;
  frames_.push_back(Frame{Step::EXPRESSION, true});
  List returned{nullptr, nullptr};
  for (;;) {
    // A reference: call() may grow the vector, so it is not used after a call.
    Frame& frame = frames_.back();
    bool done = false;  // the rule returns frame.list
    switch (frame.step) {
      case Step::EXPRESSION:
        call(frame, Step::AFTER_CONDITION, Step::COMPARISON, false);
        break;
      case Step::AFTER_CONDITION:
        frame.list = returned;
        if (!lexer_.expect_char('?')) {
          done = true;
          break;
        }
        call(frame, Step::AFTER_THEN, Step::EXPRESSION, true);
        break;
      case Step::AFTER_THEN:
        append(frame.list, returned);
        if (!lexer_.expect_char(':'))
          lexer_.input_error("expecting ':' in tertiary operator");
        call(frame, Step::AFTER_ELSE, Step::EXPRESSION, true);
        break;
      case Step::AFTER_ELSE:
        append(frame.list, returned);
        append(frame.list, single(NODE_SELECT));
        done = true;
        break;

      case Step::COMPARISON:
      case Step::SUM:
      case Step::PRODUCT:
        frame.level = &binary_level(frame.step);
        call(frame, Step::BINARY_OPERATOR, frame.level->left_operand, false);
        break;
      case Step::BINARY_OPERATOR: {
        if (frame.list.first == nullptr) frame.list = returned;
        char op = 0;
        for (const char* candidate = frame.level->operators; *candidate != '\0';
             ++candidate)
          if (lexer_.expect_char(*candidate)) {
            op = *candidate;
            break;
          }
        if (op == 0) {
          done = true;
          break;
        }
        frame.op = op;
        call(frame, Step::AFTER_RIGHT_OPERAND, frame.level->right_operand,
             frame.level->right_nests);
        break;
      }
      case Step::AFTER_RIGHT_OPERAND:
        append(frame.list, returned);
        append_op(frame.list, frame.op);
        frame.step = Step::BINARY_OPERATOR;
        break;

      case Step::PRIMARY:
        done = primary(frame, frame.list);
        break;
      case Step::AFTER_PARENTHESIS:
        if (!lexer_.expect_char(')')) lexer_.input_error("missing )");
        frame.list = returned;
        done = true;
        break;
      case Step::AFTER_CALL_NUMBER:
        append(frame.list, returned);
        ++frame.numbers;
        if (another_number(*frame.row, frame.numbers)) {
          call(frame, Step::AFTER_CALL_NUMBER, Step::EXPRESSION, true);
          break;
        }
        frame.list = finish_call(frame);
        done = true;
        break;
      // A range's bounds are lists of their own, held by the range; the
      // range's node (frame.list) is what the primary returns.
      case Step::AFTER_RANGE_FROM:
        frame.list.first->payload.range->from = returned.first;
        if (!lexer_.match_keyword("to")) lexer_.input_error("missing 'to' in range");
        call(frame, Step::AFTER_RANGE_TO, Step::EXPRESSION, true);
        break;
      case Step::AFTER_RANGE_TO:
        frame.list.first->payload.range->to = returned.first;
        if (!lexer_.match_keyword("step"))
          lexer_.input_error("missing 'step' in range");
        call(frame, Step::AFTER_RANGE_STEP, Step::EXPRESSION, true);
        break;
      case Step::AFTER_RANGE_STEP:
        frame.list.first->payload.range->step = returned.first;
        if (!lexer_.expect_char(']'))
          lexer_.input_error("range missing closing ']'");
        done = true;
        break;
    }
    if (!done) continue;
    returned = frame.list;
    if (frame.nests) --depth_;
    frames_.pop_back();
    if (frames_.empty()) return returned;
  }
}

// The first step of a primary. Returns true when the primary is complete in
// `result`; otherwise it has called the rule that reads its inner expression.
bool Parser::primary(Frame& frame, List& result) {
  if (lexer_.expect_char('(')) {
    call(frame, Step::AFTER_PARENTHESIS, Step::EXPRESSION, true);
    return false;
  }
  char name[kNameCapacity];
  if (lexer_.read_word(name) > 0) {
    // A function name is a call only when "(" follows; otherwise it is an
    // ordinary name, looked up as a definition.
    const FunctionRow* row = find_function(name);
    if (row != nullptr && lexer_.expect_char('(')) {
      frame.row = row;
      frame.coils = call_coils(*row);
      if (another_number(*row, 0)) {
        call(frame, Step::AFTER_CALL_NUMBER, Step::EXPRESSION, true);
        return false;
      }
      result = finish_call(frame);
      return true;
    }
    Symbol* symbol = model_.find_symbol(name);
    if (symbol == nullptr) lexer_.input_error("undefined symbol [%s]", name);
    result = single(NODE_SYMBOL);
    result.first->payload.symbol = symbol;
    return true;
  }
  if (lexer_.expect_char('[')) {
    // The range joins the list before its bounds are read, so a range
    // written inside a bound comes after it.
    Range* created = model_.new_range();
    created->line = lexer_.line_number();
    result = single(NODE_RANGE);
    result.first->payload.range = created;
    if (!lexer_.match_keyword("from")) lexer_.input_error("missing 'from' in range");
    call(frame, Step::AFTER_RANGE_FROM, Step::EXPRESSION, true);
    return false;
  }
  result = number();
  return true;
}

// call      = function-name "(" arguments ")"
// arguments = the coils, then the numbers (expressions), that the
//             function's row names, separated by ","; optional numbers at
//             the end may be left out with their ","
List Parser::call_coils(const FunctionRow& row) {
  List coils{nullptr, nullptr};
  for (int i = 0; i < row.shape.coils; ++i) {
    if (i > 0 && !lexer_.expect_char(',')) lexer_.input_error("%s", row.faulty_arguments);
    append(coils, coil_reference());
  }
  return coils;
}

// Whether the call goes on with a number, `read` of them read so far; the
// "," before it is read here.
bool Parser::another_number(const FunctionRow& row, int read) {
  const FunctionShape& shape = row.shape;
  const bool first_argument = shape.coils == 0 && read == 0;
  if (read < shape.numbers) {
    if (!first_argument && !lexer_.expect_char(','))
      lexer_.input_error("%s", row.faulty_arguments);
    return true;
  }
  return read < shape.numbers + shape.optional_numbers && lexer_.expect_char(',');
}

// The call's list: its numbers (frame.list) come first, then its coils and
// the call: the numbers are computed before the coils are pushed, so numbers
// that call further coil functions never pile coils up on the coil stack.
// Being part of the call's list, they are seen by the queries (ranges, S,
// coils named).
List Parser::finish_call(const Frame& call) {
  if (!lexer_.expect_char(')')) lexer_.input_error("missing closing ')'");
  List result = call.list;
  append(result, call.coils);
  List node = single(NODE_CALL);
  node.first->payload.call = {call.row->id, static_cast<int16_t>(call.numbers)};
  append(result, node);
  return result;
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
