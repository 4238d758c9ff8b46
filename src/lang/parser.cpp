#include "lang/parser.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "expr/function_names.h"
#include "lang/units.h"
#include "model/wire_gauge.h"

namespace ulvo {

namespace {

// A list under construction: its first and last node, so that joining two
// lists costs nothing however long they are.
struct List {
  ExprNode* first;
  ExprNode* last;
};

class Parser {
 public:
  Parser(Lexer& lexer, Model& model) : lexer_(lexer), model_(model) {}

  List expression();

 private:
  List comparison();
  List sum();
  List product();
  List primary();
  bool function_call(const char* name, List& result);
  bool coil_function(const char* name, List& result);
  List coil_reference();
  List range();
  List number();

  List single(int16_t kind) {
    ExprNode* node = model_.new_node(kind);
    return {node, node};
  }
  static void append(List& list, List tail) {
    list.last->next = tail.first;
    list.last = tail.last;
  }
  void append_op(List& list, char op) {
    List node = single(NODE_OP);
    node.first->payload.op = op;
    append(list, node);
  }

  // Counts the levels of recursion that the text can drive without bound.
  struct Nesting {
    explicit Nesting(Parser& parser) : parser_(parser) {
      if (++parser_.depth_ > kMaxExpressionNesting)
        parser_.lexer_.input_error("expression nested more than %d deep",
                                   kMaxExpressionNesting);
    }
    ~Nesting() { --parser_.depth_; }
    Parser& parser_;
  };

  Lexer& lexer_;
  Model& model_;
  int depth_ = 0;
};

// expression = comparison [ "?" expression ":" expression ]
List Parser::expression() {
  Nesting nesting(*this);
  List condition = comparison();
  if (!lexer_.expect_char('?')) return condition;
  append(condition, expression());
  if (!lexer_.expect_char(':'))
    lexer_.input_error("expecting ':' in tertiary operator");
  append(condition, expression());
  append(condition, single(NODE_SELECT));
  return condition;
}

// comparison = sum [ (">" | "<" | "=") comparison ]   (groups to the right)
List Parser::comparison() {
  List left = sum();
  for (;;) {
    char op = 0;
    for (char candidate : {'>', '<', '='})
      if (lexer_.expect_char(candidate)) {
        op = candidate;
        break;
      }
    if (op == 0) return left;
    Nesting nesting(*this);
    append(left, comparison());
    append_op(left, op);
  }
}

// sum = product { ("+" | "-") product }
List Parser::sum() {
  List left = product();
  for (;;) {
    char op = lexer_.expect_char('+') ? '+' : lexer_.expect_char('-') ? '-' : 0;
    if (op == 0) return left;
    append(left, product());
    append_op(left, op);
  }
}

// product = primary { ("*" | "/") primary }
List Parser::product() {
  List left = primary();
  for (;;) {
    char op = lexer_.expect_char('*') ? '*' : lexer_.expect_char('/') ? '/' : 0;
    if (op == 0) return left;
    append(left, primary());
    append_op(left, op);
  }
}

// primary = "(" expression ")" | function-call | name | range | number
List Parser::primary() {
  if (lexer_.expect_char('(')) {
    List inner = expression();
    if (!lexer_.expect_char(')')) lexer_.input_error("missing )");
    return inner;
  }
  char name[kNameCapacity];
  if (lexer_.read_word(name) > 0) {
    List call;
    if (function_call(name, call)) return call;
    Symbol* symbol = model_.find_symbol(name);
    if (symbol == nullptr) lexer_.input_error("undefined symbol [%s]", name);
    List node = single(NODE_SYMBOL);
    node.first->payload.symbol = symbol;
    return node;
  }
  if (lexer_.expect_char('[')) return range();
  return number();
}

// function-call = math-name "(" expression ")" | coil-function ")"
bool Parser::function_call(const char* name, List& result) {
  bool matched = false;
  for (const MathFuncName& entry : kMathFuncNames) {
    if (std::strcmp(name, entry.name) != 0) continue;
    if (!lexer_.expect_char('(')) break;
    Nesting nesting(*this);
    result = expression();
    List node = single(NODE_FUNC);
    node.first->payload.math_func = entry.func;
    append(result, node);
    matched = true;
    break;
  }
  if (!matched && !coil_function(name, result)) return false;
  if (!lexer_.expect_char(')')) lexer_.input_error("missing closing ')'");
  return true;
}

// coil-function = ("SELF" | "RESISTANCE" | "LENGTH") "(" coil
//               | ("MUTUAL" | "COUPLING") "(" coil "," coil
//               | ("CAPACITANCE" | "RESONANCE") "(" coil
//               | ("ACRESISTANCE" | "QUALITY") "(" coil "," expression
bool Parser::coil_function(const char* name, List& result) {
  for (const CoilFuncName& entry : kCoilFuncNames) {
    if (std::strcmp(name, entry.name) != 0) continue;
    if (!lexer_.expect_char('(')) return false;
    result = coil_reference();
    List node = single(NODE_COIL_FUNC);
    node.first->payload.coil_func = entry.func;
    append(result, node);
    return true;
  }
  for (const PairFuncName& entry : kPairFuncNames) {
    if (std::strcmp(name, entry.name) != 0) continue;
    if (!lexer_.expect_char('(')) return false;
    result = coil_reference();
    if (!lexer_.expect_char(',')) lexer_.input_error("%s", entry.faulty_arguments);
    append(result, coil_reference());
    List node = single(NODE_PAIR_FUNC);
    node.first->payload.pair_func = entry.func;
    append(result, node);
    return true;
  }
  for (const RfFuncName& entry : kRfFuncNames) {
    if (std::strcmp(name, entry.name) != 0) continue;
    if (!lexer_.expect_char('(')) return false;
    result = coil_reference();
    if (rf_function_takes_frequency(entry.func)) {
      // The frequency's list comes first, then the coil: it is computed
      // before the coil is pushed, so frequencies that call further coil
      // functions never pile coils up on the coil stack. Being part of the
      // call's list, it is seen by the queries (ranges, S, coils named).
      if (!lexer_.expect_char(',')) lexer_.input_error("%s", entry.faulty_arguments);
      Nesting nesting(*this);
      List frequency = expression();
      append(frequency, result);
      result = frequency;
    }
    List node = single(NODE_RF_FUNC);
    node.first->payload.rf_func = entry.func;
    append(result, node);
    return true;
  }
  return false;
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

// range = "[" "from" expression "to" expression "step" expression "]"
List Parser::range() {
  Nesting nesting(*this);
  // The range joins the list before its bounds are read, so a range written
  // inside a bound comes after it.
  Range* created = model_.new_range();
  created->line = lexer_.line_number();
  List node = single(NODE_RANGE);
  node.first->payload.range = created;
  if (!lexer_.match_keyword("from")) lexer_.input_error("missing 'from' in range");
  created->from = expression().first;
  if (!lexer_.match_keyword("to")) lexer_.input_error("missing 'to' in range");
  created->to = expression().first;
  if (!lexer_.match_keyword("step")) lexer_.input_error("missing 'step' in range");
  created->step = expression().first;
  if (!lexer_.expect_char(']')) lexer_.input_error("range missing closing ']'");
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
  // Only the characters of the decimal number are converted, so that the
  // conversion cannot read on into a hexadecimal or "inf" form.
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
