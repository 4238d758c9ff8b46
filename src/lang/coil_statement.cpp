#include "lang/coil_statement.h"

#include <cstring>

#include "expr/queries.h"
#include "lang/parser.h"
#include "model/error.h"

namespace ulvo {

namespace {

enum class Parameter { RADIUS1, RADIUS2, RADIUS, HEIGHT1, HEIGHT2, HEIGHT,
                       CONDUCTOR, TURNS, CURRENT, SENSE, START, OFFSET,
                       TILT_DIRECTION, TILT };

struct ParameterKeyword {
  const char* keyword;
  Parameter parameter;
};

// Tried in this order; each keyword must be followed by a delimiter, so
// "radius" never matches the start of "radius1".
constexpr ParameterKeyword kParameterKeywords[] = {
    {"radius1", Parameter::RADIUS1},     {"radius2", Parameter::RADIUS2},
    {"radius", Parameter::RADIUS},       {"height1", Parameter::HEIGHT1},
    {"height2", Parameter::HEIGHT2},     {"height", Parameter::HEIGHT},
    {"conductor", Parameter::CONDUCTOR}, {"turns", Parameter::TURNS},
    {"current", Parameter::CURRENT},     {"sense", Parameter::SENSE},
    {"start", Parameter::START},         {"offset", Parameter::OFFSET},
    {"tilt_direction", Parameter::TILT_DIRECTION}, {"tilt", Parameter::TILT},
};

// A value that cannot vary along the winding: refused when it depends on S.
ExprNode* parse_whole_coil_value(Lexer& lexer, Model& model, const char* keyword,
                                 bool length = false) {
  ExprNode* value = length ? parse_length(lexer, model) : parse_expression(lexer, model);
  if (depends_on_s(model, value))
    lexer.input_error("Not meaningful for %s to depend on S", keyword);
  return value;
}

void read_parameter(Lexer& lexer, Model& model, Coil& coil,
                    Parameter parameter) {
  switch (parameter) {
    case Parameter::RADIUS1: coil.radius1 = parse_length(lexer, model); break;
    case Parameter::RADIUS2: coil.radius2 = parse_length(lexer, model); break;
    case Parameter::RADIUS:
      // One expression for both ends: the identity is what lets a radius
      // depend on S.
      coil.radius1 = coil.radius2 = parse_length(lexer, model);
      break;
    case Parameter::HEIGHT1: coil.height1 = parse_length(lexer, model); break;
    case Parameter::HEIGHT2: coil.height2 = parse_length(lexer, model); break;
    case Parameter::HEIGHT:
      coil.height1 = coil.height2 = parse_length(lexer, model);
      break;
    case Parameter::CONDUCTOR:
      coil.conductor = parse_length(lexer, model);
      if (depends_on_s(model, coil.conductor))
        lexer.input_error("Quib was too lazy to code for non-uniform wire");
      break;
    case Parameter::TURNS:
      coil.turns = parse_expression(lexer, model);
      if (depends_on_s(model, coil.turns))
        lexer.input_error("Not meaningful for turns to depend on S");
      break;
    case Parameter::CURRENT: coil.current = parse_expression(lexer, model); break;
    case Parameter::SENSE:
      // The hand of the winding: right- or left-handed.
      if (lexer.match_keyword("right")) coil.sense = 1;
      else if (lexer.match_keyword("left")) coil.sense = -1;
      else lexer.input_error("sense must be right or left");
      break;
    // The start angle (degrees) and the coil's place (a length along x, two
    // angles in degrees) are each one for the whole winding.
    case Parameter::START: coil.start = parse_whole_coil_value(lexer, model, "start"); break;
    case Parameter::OFFSET:
      coil.offset = parse_whole_coil_value(lexer, model, "offset", true);
      break;
    case Parameter::TILT: coil.tilt = parse_whole_coil_value(lexer, model, "tilt"); break;
    case Parameter::TILT_DIRECTION:
      coil.tilt_direction = parse_whole_coil_value(lexer, model, "tilt_direction");
      break;
  }
}

void check_coil_description(const Lexer& lexer, const Model& model,
                            const Coil& coil) {
  if (coil.radius1 == nullptr || coil.radius2 == nullptr)
    lexer.input_error("missing radius in coil");
  if (coil.height1 == nullptr || coil.height2 == nullptr)
    lexer.input_error("missing height in coil");
  if (coil.turns == nullptr) lexer.input_error("missing turns in coil");
  if (coil.conductor == nullptr) lexer.input_error("missing conductor in coil");
  if (coil.radius1 != coil.radius2 &&
      (depends_on_s(model, coil.radius1) || depends_on_s(model, coil.radius2)))
    lexer.input_error("requires single radius expression for S dependancy");
  if (coil.height1 != coil.height2 &&
      (depends_on_s(model, coil.height1) || depends_on_s(model, coil.height2)))
    lexer.input_error("requires single height expression for S dependancy");
  // The current is checked too: a current that depends on S is evaluated
  // inside the coil's own calculations, and one that named its own coil
  // would call itself without end.
  const ExprNode* parameters[] = {coil.height1, coil.height2,   coil.radius1,
                                  coil.radius2, coil.conductor, coil.turns,
                                  coil.current, coil.start,     coil.offset,
                                  coil.tilt,    coil.tilt_direction};
  for (const ExprNode* parameter : parameters)
    if (refers_to_coil(parameter, &coil))
      lexer.input_error("self-referencing coil description");
}

bool is_vowel_or_underscore(char c) {
  return std::strchr("AEIOU_", c) != nullptr && c != '\0';
}

}  // namespace

void derive_short_name(const char* name, char* short_name) {
  int length = static_cast<int>(std::strlen(name));
  if (length < 4) {
    copy_text(short_name, kShortNameCapacity, name);
    return;
  }
  int kept = 0;
  for (int i = 0; i < length && kept < kShortNameCapacity - 1; ++i) {
    char c = name[i];
    bool keep = (kept < 3 && !is_vowel_or_underscore(c)) ||
                (c >= '0' && c <= '9') || i == length - 1;
    if (keep) short_name[kept++] = c;
  }
  short_name[kept] = '\0';
}

bool coil_statement(Lexer& lexer, Model& model, const char* name) {
  if (!lexer.expect_char('{')) return false;
  // The coil exists from here on, so its own parameters can name it and
  // are then refused as self-referencing.
  Coil* coil = model.new_coil(name);
  derive_short_name(coil->name, coil->short_name);
  while (!lexer.expect_char('}')) {
    if (lexer.end_of_input()) lexer.input_error("missing closing }");
    bool matched = false;
    for (const ParameterKeyword& entry : kParameterKeywords) {
      if (!lexer.match_keyword(entry.keyword)) continue;
      read_parameter(lexer, model, *coil, entry.parameter);
      matched = true;
      break;
    }
    if (!matched) lexer.input_error("unrecognised coil parameter");
  }
  check_coil_description(lexer, model, *coil);
  return true;
}

}  // namespace ulvo
