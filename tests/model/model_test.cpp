#include "model/model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "expr/evaluator.h"
#include "lang/statements.h"
#include "model/error.h"

namespace ulvo {
namespace {

double half(double x) { return x / 2; }

TEST(Model, ListsKeepCreationOrderAndStableAddresses) {
  Model model;
  Coil* first = model.new_coil("FIRST");
  Symbol* symbol = model.new_symbol("FIRST");
  Range* range = model.new_range();
  ExprNode* node = model.new_node(NODE_CONST);
  for (int i = 0; i < 5000; ++i) {
    const std::string name = "N" + std::to_string(i);
    model.new_coil(name.c_str());
    model.new_symbol(name.c_str());
    model.set_range_value(*model.new_range(), i);
    model.new_node(NODE_CONST);
  }
  // Expressions and records refer to each other by address.
  EXPECT_EQ(&model.coils.front(), first);
  EXPECT_EQ(&model.symbols.front(), symbol);
  EXPECT_EQ(&model.ranges.front(), range);
  EXPECT_STREQ(first->name, "FIRST");
  EXPECT_EQ(node->kind, NODE_CONST);
  EXPECT_STREQ(model.coils[1].name, "N0");
  EXPECT_STREQ(model.coils.back().name, "N4999");
  EXPECT_EQ(model.ranges.back().value, 4999);
  // A coil and a definition of one name are separate records.
  EXPECT_EQ(model.find_coil("FIRST"), first);
  EXPECT_EQ(model.find_symbol("FIRST"), symbol);
  EXPECT_EQ(model.find_coil("N4999"), &model.coils.back());
}

TEST(Model, LookupsTakeTheFirstExactMatch) {
  Model model;
  Coil* first = model.new_coil("C1");
  Coil* second = model.new_coil("C1");
  EXPECT_NE(first, second);
  EXPECT_EQ(model.coils.size(), 2u);
  EXPECT_EQ(model.find_coil("C1"), first);
  // Byte for byte: the language upper-cases names before they get here.
  EXPECT_EQ(model.find_coil("c1"), nullptr);
  EXPECT_EQ(model.find_coil("C"), nullptr);
  EXPECT_EQ(model.find_coil("C10"), nullptr);
  EXPECT_EQ(model.find_symbol("C1"), nullptr);
  Symbol* symbol = model.new_symbol("X");
  model.new_symbol("X");
  EXPECT_EQ(model.find_symbol("X"), symbol);
}

TEST(Model, NamesAreCutToTheirField) {
  Model model;
  const std::string long_name(150, 'N');
  EXPECT_EQ(std::strlen(model.new_coil(long_name.c_str())->name), 99u);
  EXPECT_EQ(std::strlen(model.new_symbol(long_name.c_str())->name), 99u);
  char field[10];
  copy_text(field, sizeof field, "ABCDEFGHIJKL");
  EXPECT_STREQ(field, "ABCDEFGHI");
  copy_text(field, sizeof field, "");
  EXPECT_STREQ(field, "");
}

TEST(Model, UnitNodesComeFirstAndCarryTheirUnit) {
  Model model;
  ExprNode* number = model.new_node(NODE_CONST);
  number->payload.number = 3;
  EXPECT_EQ(find_unit(number), nullptr);
  EXPECT_EQ(find_unit(nullptr), nullptr);

  // A conversion function or a factor, found from the head of the list.
  ExprNode* length = model.new_unit_node(number, 0.0, half, "awg");
  ASSERT_NE(find_unit(length), nullptr);
  EXPECT_STREQ(find_unit(length)->label, "awg");
  ExprNode* inches = model.new_unit_node(number, 0.0254000508001016, nullptr, "\"");

  Evaluator evaluator(model);
  EXPECT_EQ(evaluator.evaluate_length(length), 1.5);
  EXPECT_EQ(evaluator.evaluate_length(inches), 3 * 0.0254000508001016);
}

TEST(Model, NamesInTheInputAreCaseInsensitive) {
  // coil1, Coil1 and COIL1 are one name; a second coil of the same name is
  // kept, and every later reference finds the first.
  std::istringstream stream(
      "coil1 { radius 0.1 height 0 turns 10 conductor 1 mm }\n"
      "COIL1 { radius 0.2 height 0 turns 20 conductor 1 mm }\n"
      "Coil1 = 2\n"
      "SHOW length(Coil1) + cOiL1 AS x\n");
  Lexer lexer(stream);
  Model model;
  define_builtins(model);
  read_statements(lexer, model);
  ASSERT_EQ(model.coils.size(), 2u);
  EXPECT_STREQ(model.coils[0].name, "COIL1");
  EXPECT_STREQ(model.coils[1].name, "COIL1");
  const ExprNode* expr = model.columns[0].expr;
  ASSERT_EQ(expr->kind, NODE_COIL);
  EXPECT_EQ(expr->payload.coil, &model.coils[0]);
  const ExprNode* symbol = expr->next->next;
  ASSERT_EQ(symbol->kind, NODE_SYMBOL);
  EXPECT_EQ(symbol->payload.symbol, model.find_symbol("COIL1"));
}

TEST(Model, FatalErrorFormatsABoundedMessage) {
  auto message = [](auto... arguments) {
    try {
      fatal_error(arguments...);
    } catch (const UlvoError& error) {
      return std::string(error.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message("%s cannot have zero turns\n", "C1"), "C1 cannot have zero turns\n");
  EXPECT_EQ(message("not enough memory"), "not enough memory");
  // A long name is shortened, never the reason, and the line still ends.
  const std::string name99(99, 'N');
  const std::string shortened = std::string(kMessageNameLength, 'N') + "...";
  EXPECT_EQ(message("%s cannot have zero turns\n", name99.c_str()),
            shortened + " cannot have zero turns\n");
  EXPECT_EQ(message("duplicate definition of %s", std::string(150, 'X').c_str()),
            "duplicate definition of " + std::string(kMessageNameLength, 'X') + "...");
  // A name of exactly the length is written whole.
  EXPECT_EQ(message("[%s]", std::string(kMessageNameLength, 'K').c_str()),
            "[" + std::string(kMessageNameLength, 'K') + "]");
  // Every other conversion is formatted as printf does.
  EXPECT_EQ(message("line %d, %5.2f%%, %c, %.3e, %*d|%-4s|\n", 7, 3.14159, 'z',
                    12345.0, 4, 42, "ab"),
            "line 7,  3.14%, z, 1.234e+04,   42|ab  |\n");
  // A text that is still too long is cut, and keeps its line break.
  char long_format[2 * kMessageCapacity];
  std::snprintf(long_format, sizeof long_format, "%s\n",
                std::string(kMessageCapacity + 10, 'w').c_str());
  const std::string cut = message(long_format);
  EXPECT_EQ(cut.size(), static_cast<std::size_t>(kMessageCapacity - 1));
  EXPECT_EQ(cut.back(), '\n');
}

}  // namespace
}  // namespace ulvo
