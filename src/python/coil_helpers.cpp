// Coil-level helpers for scripts that do not want to write the language:
// ulvo.Coil holds a coil's values, and each helper writes the input that
// asks for one quantity (a coil statement per coil and a SHOW column), runs
// it as ulvo.run does, and returns the one value of its one row. So every
// helper goes through the same statements, checks and calculations as a run.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/loaded_input.h"
#include "coil/coil_pose.h"
#include "coil/rings.h"
#include "expr/evaluator.h"
#include "expr/queries.h"
#include "lang/lexer.h"
#include "lang/parser.h"
#include "lang/statements.h"
#include "model/error.h"
#include "plot/ring_field.h"
#include "python/bindings.h"
#include "python/elementwise.h"
#include "python/signal_watch.h"

namespace ulvo::python {

namespace {

// `what` names the value in messages: "Coil radius1", "ambient".
[[noreturn]] void refuse_value(const std::string& what, const std::string& why) {
  std::string message = what + ": " + why;
  raise_error(message.c_str(), py::tuple());
}

// Where a value goes: into a coil statement, where it may follow S along
// the winding (the program refuses it where it must not), or into the
// helper's own question (a frequency, a point, a range's bounds), where S
// means nothing.
enum class ValueOf { kCoil, kQuestion };

// A text must be one whole expression of the language (with a unit suffix
// where a length goes) and nothing else, so that it cannot change any other
// part of the input it is put into. It is read alone, with S and PI only.
// A ";" would comment out the rest of the line it is put into: whatever
// follows it is text after the value too. A text that does not follow S is
// one number, which must be finite, as a number given as a float must.
void check_expression_text(const std::string& what, const std::string& text, bool length,
                           ValueOf place) {
  if (text.find_first_of("\r\n") != std::string::npos)
    refuse_value(what, "a value is one line of text");
  const std::size_t comment = text.find(';');
  std::string why;
  try {
    Model model;
    define_builtins(model);
    std::istringstream input(text.substr(0, comment));
    Lexer lexer(input);
    lexer.read_line();
    const ExprNode* value = length ? parse_length(lexer, model) : parse_expression(lexer, model);
    lexer.skip_blanks();
    if (!lexer.end_of_input()) {
      why = std::string("unexpected text after the value: ") + lexer.cursor();
    } else if (comment != std::string::npos) {
      why = "unexpected text after the value: " + text.substr(comment);
    } else if (!model.ranges.empty()) {
      why = "a value here cannot be a range";
    } else if (depends_on_s(model, value)) {
      if (place == ValueOf::kQuestion)
        why = "S is the place along a winding; it has no value here";
    } else {
      Evaluator evaluator(model);
      const double number = length ? evaluator.evaluate_length(value) : evaluator.evaluate(value);
      if (!std::isfinite(number)) why = text + " is not a finite number";
    }
  } catch (const UlvoError& error) {
    why = error.what();
    const std::string lead = input_error_lead(1);
    if (why.rfind(lead, 0) == 0) why.erase(0, lead.size());
    if (!why.empty() && why.back() == '\n') why.pop_back();
  }
  if (!why.empty()) refuse_value(what, why);
}

// The input a helper writes, with the argument each line was written from: an error the program reports at a line of it is about that
// argument, which the user wrote, not about a line the user never saw.
class HelperInput {
 public:
  // Whole lines, each with its line break.
  void add(const std::string& lines, const std::string& argument) {
    text_ += lines;
    for (char c : lines)
      if (c == '\n') arguments_.push_back(argument);
  }
  // The text, with every coil written under a name of the user's (Coil's
  // name) called so throughout: the helpers' names (A, B) are whole words
  // that nothing else in the text can be, since a value text names nothing
  // but S and PI.
  std::string text() const {
    std::string renamed;
    std::size_t i = 0;
    auto is_name_char = [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
    };
    while (i < text_.size()) {
      if (!is_name_char(text_[i])) {
        renamed += text_[i++];
        continue;
      }
      std::size_t end = i;
      while (end < text_.size() && is_name_char(text_[end])) ++end;
      std::string word = text_.substr(i, end - i);
      for (const auto& [from, to] : renames_)
        if (word == from) {
          word = to;
          break;
        }
      renamed += word;
      i = end;
    }
    return renamed;
  }
  // The coil the helper writes as `from` is called `to` (its own name, or
  // `from` again); two coils of one input cannot be called the same.
  void name_coil(const std::string& from, const std::string& to) {
    for (const auto& named : renames_)
      if (named.second == to)
        throw py::value_error("two coils of one question cannot both be called " + to);
    renames_.emplace_back(from, to);
  }
  // The text with the helpers' own names.
  const std::string& text_as_written() const { return text_; }

  // The program's message, with the lead of an input error
  // ("input file, line 6: ") replaced by the argument of that line.
  std::string about_arguments(const std::string& message) const {
    for (std::size_t line = 0; line < arguments_.size(); ++line) {
      const std::string lead = input_error_lead(static_cast<int>(line) + 1);
      if (message.rfind(lead, 0) == 0)
        return arguments_[line] + ": " + message.substr(lead.size());
    }
    return message;
  }

 private:
  std::string text_;
  std::vector<std::string> arguments_;  // one per line
  std::vector<std::pair<std::string, std::string>> renames_;
};

// A coil's own name, as the language reads a name: a letter, then letters,
// digits and "_", upper-cased.
std::string coil_name(const py::object& name) {
  if (name.is_none()) return "";
  if (!py::isinstance<py::str>(name)) throw py::type_error("Coil name must be a text");
  std::string text = name.cast<std::string>();
  bool valid = !text.empty() && text.size() < std::size_t(kNameCapacity) &&
               std::isalpha(static_cast<unsigned char>(text[0])) != 0;
  for (char& c : text) {
    valid = valid && (std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_');
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (!valid)
    throw py::value_error("Coil name must be a letter, then letters, digits and _ (at most " +
                          std::to_string(kNameCapacity - 1) + " characters)");
  return text;
}

// A number as the shortest text that reads back as the same double, or an
// expression text as given.
std::string value_text(const std::string& what, const py::handle& value, bool length,
                       ValueOf place = ValueOf::kQuestion) {
  if (py::isinstance<py::str>(value)) {
    std::string text = value.cast<std::string>();
    check_expression_text(what, text, length, place);
    return text;
  }
  py::module_ numbers = py::module_::import("numbers");
  if (py::isinstance<py::bool_>(value) ||
      !py::isinstance(value, numbers.attr("Real")))
    throw py::type_error(what + " must be a number or an expression text");
  double number = py::float_(py::reinterpret_borrow<py::object>(value));
  if (!std::isfinite(number))
    throw py::value_error(what + " must be finite");
  return py::repr(py::float_(number)).cast<std::string>();
}

class Coil {
 public:
  Coil(py::object radius1, py::object radius2, py::object height1, py::object height2,
       py::object turns, py::object conductor, py::object current, py::object sense,
       py::object start, py::object offset, py::object tilt, py::object tilt_direction,
       py::object name)
      : name_(coil_name(name)), given_name_(std::move(name)), values_{std::move(radius1), std::move(radius2), std::move(height1),
                std::move(height2), std::move(turns), std::move(conductor),
                std::move(current), std::move(sense), std::move(start),
                std::move(offset), std::move(tilt), std::move(tilt_direction)} {
    radius1_ = value_text("Coil radius1", values_[0], true, ValueOf::kCoil);
    radius2_ = value_text("Coil radius2", values_[1], true, ValueOf::kCoil);
    height1_ = value_text("Coil height1", values_[2], true, ValueOf::kCoil);
    height2_ = value_text("Coil height2", values_[3], true, ValueOf::kCoil);
    turns_ = value_text("Coil turns", values_[4], false, ValueOf::kCoil);
    conductor_ = value_text("Coil conductor", values_[5], true, ValueOf::kCoil);
    if (!values_[6].is_none())
      current_ = value_text("Coil current", values_[6], false, ValueOf::kCoil);
    // The winding, for MUTUAL under exact=True: "right" or "left", and the
    // start angle in degrees.
    if (!values_[7].is_none()) {
      if (!py::isinstance<py::str>(values_[7]) ||
          (values_[7].cast<std::string>() != "right" && values_[7].cast<std::string>() != "left"))
        throw py::value_error("Coil sense must be \"right\" or \"left\"");
      sense_ = values_[7].cast<std::string>();
    }
    if (!values_[8].is_none())
      start_ = value_text("Coil start", values_[8], false, ValueOf::kCoil);
    // The place off the common axis: a length, and two angles in degrees.
    if (!values_[9].is_none())
      offset_ = value_text("Coil offset", values_[9], true, ValueOf::kCoil);
    if (!values_[10].is_none())
      tilt_ = value_text("Coil tilt", values_[10], false, ValueOf::kCoil);
    if (!values_[11].is_none())
      tilt_direction_ = value_text("Coil tilt_direction", values_[11], false, ValueOf::kCoil);
  }

  // The coil statement of this coil under `name`, into `input`; `argument`
  // names the coil in errors ("coil", "a"). An error is reported at a line
  // the statement's reading had reached, which can be the line after the
  // value it is about (an expression may go on on the next line), so every
  // line of it names the coil as a whole; the message names the value.
  // Equal end texts are written once (radius, height), as a value that
  // depends on S must be.
  void write_statement(HelperInput& input, const std::string& name,
                       const std::string& argument) const {
    input.name_coil(name, name_.empty() ? name : name_);
    std::string text = name + " {\n";
    auto both_ends = [&](const char* shared, const char* first, const char* second,
                         const std::string& start, const std::string& end) {
      if (start == end)
        text += std::string(shared) + " " + start + "\n";
      else
        text += std::string(first) + " " + start + "\n" + second + " " + end + "\n";
    };
    both_ends("radius", "radius1", "radius2", radius1_, radius2_);
    both_ends("height", "height1", "height2", height1_, height2_);
    text += "turns " + turns_ + "\n";
    text += "conductor " + conductor_ + "\n";
    if (!current_.empty()) text += "current " + current_ + "\n";
    if (!sense_.empty()) text += "sense " + sense_ + "\n";
    if (!start_.empty()) text += "start " + start_ + "\n";
    if (!offset_.empty()) text += "offset " + offset_ + "\n";
    if (!tilt_.empty()) text += "tilt " + tilt_ + "\n";
    if (!tilt_direction_.empty()) text += "tilt_direction " + tilt_direction_ + "\n";
    input.add(text + "}\n", argument);
  }

  std::string statement(const std::string& name) const {
    HelperInput input;
    write_statement(input, name, name);
    return input.text_as_written();
  }

  const py::object& value(int index) const { return values_[index]; }
  const py::object& given_name() const { return given_name_; }

  // A copy whose parameter (a name of ulvo.Coil's arguments, or "radius" or
  // "height" for both ends) is the given text, written as is: the name of a
  // range the helper defines. False when there is no such parameter.
  bool with_parameter(const std::string& parameter, const std::string& text, Coil& copy) const {
    copy = *this;
    std::string* const texts[] = {&copy.radius1_, &copy.radius2_, &copy.height1_,
                                  &copy.height2_, &copy.turns_,   &copy.conductor_,
                                  &copy.current_};
    static const char* const names[] = {"radius1", "radius2", "height1", "height2",
                                        "turns",   "conductor", "current"};
    if (parameter == "radius" || parameter == "height") {
      const int first = parameter == "radius" ? 0 : 2;
      *texts[first] = text;
      *texts[first + 1] = text;
      return true;
    }
    for (int i = 0; i < 7; ++i)
      if (parameter == names[i]) {
        *texts[i] = text;
        return true;
      }
    return false;
  }

  std::string repr() const {
    static const char* const names[] = {"radius1", "radius2", "height1", "height2", "turns",
                                        "conductor", "current", "sense", "start",
                                        "offset", "tilt", "tilt_direction"};
    std::string text = "ulvo.Coil(";
    for (int i = 0; i < 12; ++i) {
      if (i >= 7 && values_[i].is_none()) continue;  // the winding and place only when stated
      if (i > 0) text += ", ";
      text += std::string(names[i]) + "=" + py::repr(values_[i]).cast<std::string>();
    }
    if (!name_.empty()) text += ", name=" + py::repr(given_name_).cast<std::string>();
    return text + ")";
  }

 private:
  std::string name_;  // the user's, upper-cased; "" when none was given
  py::object given_name_;
  py::object values_[12];
  std::string radius1_, radius2_, height1_, height2_, turns_, conductor_, current_, sense_,
      start_, offset_, tilt_, tilt_direction_;
};

// Runs a helper's input; an error raises ulvo.Error with the program's
// message, told in terms of the helper's arguments.
CollectedRun run_helper_input(const HelperInput& input, bool exact) {
  RunSettings settings;
  settings.engine.mode = exact ? CalculationMode::EXACT : CalculationMode::FAST;
  try {
    return run_text(input.text(), settings);
  } catch (py::error_already_set& error) {
    if (!error.matches(py::module_::import("ulvo").attr("Error"))) throw;
    const std::string message = py::str(error.value()).cast<std::string>();
    const py::object rows = error.value().attr("rows");
    raise_error(input.about_arguments(message).c_str(), rows);
  }
}

// The input of one coil under the name A: the AMBIENT line (when an
// ambient temperature is given) and the coil statement.
HelperInput one_coil_input(const Coil& coil, const py::object* ambient = nullptr) {
  HelperInput input;
  if (ambient != nullptr)
    input.add("AMBIENT " + value_text("ambient", *ambient, false) + "\n", "ambient");
  coil.write_statement(input, "A", "coil");
  return input;
}

// The one value of the one row of an input that SHOWs one expression.
double shown_value(HelperInput input, const std::string& show, const std::string& argument,
                   bool exact) {
  input.add("SHOW " + show + "\n", argument);
  return run_helper_input(input, exact).rows.values.at(0);
}

// SHOW text of a function of the coil A at a frequency.
std::string at_frequency(const char* function, const py::object& frequency,
                         const char* heading) {
  return std::string(function) + "(A, " + value_text("frequency", frequency, false) +
         ") AS " + heading;
}

// The coil's rings, one per turn, as the accurate calculations and the SVG
// field map take it: read from its statement, with the interpreter lock
// released.
std::vector<CoilRing> rings_of(const Coil& coil) {
  const HelperInput input = one_coil_input(coil);
  std::vector<CoilRing> rings;
  const std::string message = run_unlocked([&] {
    std::istringstream text(input.text());
    LoadedInput loaded(text, EngineChoice{});
    const ulvo::Coil& statement = loaded.model.coils.front();
    if (off_axis(loaded.evaluator, statement))
      fatal_error("the coil is off the common axis (offset or tilt): its field is not a "
                  "function of r and z alone\n");
    rings = coil_rings(loaded.evaluator, statement);
  });
  if (!message.empty()) raise_error(input.about_arguments(message).c_str(), py::tuple());
  return rings;
}

void bind_coil_class(py::module_& module) {
  py::class_<Coil>(module, "Coil",
                   "One coil in metres: each value a number, or a text in the "
                   "language's expression syntax (which may use S, the position "
                   "along the winding from 0 to 1, and a unit suffix on lengths).")
      .def(py::init<py::object, py::object, py::object, py::object, py::object,
                    py::object, py::object, py::object, py::object, py::object, py::object,
                    py::object, py::object>(),
           py::arg("radius1"), py::arg("radius2"), py::arg("height1"), py::arg("height2"),
           py::arg("turns"), py::arg("conductor"), py::arg("current") = py::none(),
           py::arg("sense") = py::none(), py::arg("start") = py::none(),
           py::arg("offset") = py::none(), py::arg("tilt") = py::none(),
           py::arg("tilt_direction") = py::none(), py::arg("name") = py::none())
      .def_property_readonly("radius1", [](const Coil& c) { return c.value(0); })
      .def_property_readonly("radius2", [](const Coil& c) { return c.value(1); })
      .def_property_readonly("height1", [](const Coil& c) { return c.value(2); })
      .def_property_readonly("height2", [](const Coil& c) { return c.value(3); })
      .def_property_readonly("turns", [](const Coil& c) { return c.value(4); })
      .def_property_readonly("conductor", [](const Coil& c) { return c.value(5); })
      .def_property_readonly("current", [](const Coil& c) { return c.value(6); })
      .def_property_readonly("sense", [](const Coil& c) { return c.value(7); })
      .def_property_readonly("start", [](const Coil& c) { return c.value(8); })
      .def_property_readonly("offset", [](const Coil& c) { return c.value(9); })
      .def_property_readonly("tilt", [](const Coil& c) { return c.value(10); })
      .def_property_readonly("tilt_direction", [](const Coil& c) { return c.value(11); })
      .def_property_readonly("name", [](const Coil& c) { return c.given_name(); })
      .def("statement", &Coil::statement, py::arg("name"),
           "The coil statement of this coil under the given name, for inputs of ulvo.run.")
      .def("__repr__", &Coil::repr);
}

// SELF, MUTUAL and COUPLING, in the mode exact chooses.
void bind_inductances(py::module_& module) {
  module.def(
      "self_inductance",
      [](const Coil& coil, bool exact) {
        return shown_value(one_coil_input(coil), "SELF(A) AS L", "coil", exact);
      },
      py::arg("coil"), py::arg("exact") = false, "SELF of the coil, in henries.");
  // The two coils A and B, then one SHOW of a pair function.
  auto pair_value = [](const Coil& a, const Coil& b, const char* show, bool exact) {
    HelperInput input;
    a.write_statement(input, "A", "a");
    b.write_statement(input, "B", "b");
    return shown_value(std::move(input), show, "a and b", exact);
  };
  module.def(
      "mutual_inductance",
      [pair_value](const Coil& a, const Coil& b, bool exact) {
        return pair_value(a, b, "MUTUAL(A, B) AS M", exact);
      },
      py::arg("a"), py::arg("b"), py::arg("exact") = false,
      "MUTUAL of the two coils, in henries.");
  module.def(
      "coupling",
      [pair_value](const Coil& a, const Coil& b, bool exact) {
        return pair_value(a, b, "COUPLING(A, B) AS K", exact);
      },
      py::arg("a"), py::arg("b"), py::arg("exact") = false,
      "COUPLING of the two coils: the mutual inductance over the square root "
      "of the product of their self inductances.");
}

// RESISTANCE, ACRESISTANCE, ACINDUCTANCE and QUALITY at an ambient temperature.
void bind_resistances(py::module_& module) {
  module.def(
      "resistance",
      [](const Coil& coil, const py::object& ambient) {
        return shown_value(one_coil_input(coil, &ambient), "RESISTANCE(A) AS R", "coil",
                           false);
      },
      py::arg("coil"), py::arg("ambient") = 25,
      "RESISTANCE of the coil in ohms (DC, copper) at the ambient temperature "
      "in degrees Celsius.");
  module.def(
      "ac_resistance",
      [](const Coil& coil, const py::object& frequency, bool exact, const py::object& ambient) {
        HelperInput input = one_coil_input(coil, &ambient);
        return shown_value(std::move(input), at_frequency("ACRESISTANCE", frequency, "R"),
                           "frequency", exact);
      },
      py::arg("coil"), py::arg("f"), py::kw_only(), py::arg("exact") = false,
      py::arg("ambient") = 25,
      "ACRESISTANCE of the coil in ohms at the frequency f in hertz: the DC "
      "resistance with the skin and proximity effects of the winding (with "
      "exact=True, of the eddy-current solve).");
  module.def(
      "ac_inductance",
      [](const Coil& coil, const py::object& frequency, bool exact, const py::object& ambient) {
        HelperInput input = one_coil_input(coil, &ambient);
        return shown_value(std::move(input), at_frequency("ACINDUCTANCE", frequency, "L"),
                           "frequency", exact);
      },
      py::arg("coil"), py::arg("f"), py::kw_only(), py::arg("exact") = false,
      py::arg("ambient") = 25,
      "ACINDUCTANCE of the coil in henries at the frequency f in hertz: SELF "
      "with the wire's internal inductance at f (with exact=True, SELF plus "
      "the eddy-current solve's change from DC to f).");
  module.def(
      "quality",
      [](const Coil& coil, const py::object& frequency, bool exact,
         const py::object& ambient) {
        HelperInput input = one_coil_input(coil, &ambient);
        return shown_value(std::move(input), at_frequency("QUALITY", frequency, "Q"),
                           "frequency", exact);
      },
      py::arg("coil"), py::arg("f"), py::kw_only(), py::arg("exact") = false,
      py::arg("ambient") = 25,
      "QUALITY of the coil at the frequency f in hertz: 2 pi f SELF over "
      "ACRESISTANCE (with exact=True, 2 pi f ACINDUCTANCE over ACRESISTANCE).");
}

// RESONANCE, CAPACITANCE and GROUNDEDRESONANCE: the network of the turns,
// the same in every calculation mode.
void bind_self_resonance(py::module_& module) {
  struct OfCoil {
    const char* helper;
    const char* show;
    const char* doc;
  };
  for (const OfCoil& function : {
           OfCoil{"resonance", "RESONANCE(A) AS F",
                  "RESONANCE of the coil in hertz: its two-terminal self-resonance (both "
                  "ends floating), from the network of its turns."},
           OfCoil{"capacitance", "CAPACITANCE(A) AS C",
                  "CAPACITANCE of the coil in farads: the C_eq of its two-terminal "
                  "self-resonance with the network's inductance."}}) {
    const std::string show = function.show;
    module.def(
        function.helper,
        [show](const Coil& coil) { return shown_value(one_coil_input(coil), show, "coil", false); },
        py::arg("coil"), function.doc);
  }
  module.def(
      "grounded_resonance",
      [](const Coil& coil, const py::object& top) {
        if (top.is_none())
          return shown_value(one_coil_input(coil), "GROUNDEDRESONANCE(A) AS F", "coil", false);
        return shown_value(one_coil_input(coil),
                           "GROUNDEDRESONANCE(A, " + value_text("top", top, false) + ") AS F",
                           "top", false);
      },
      py::arg("coil"), py::arg("top") = py::none(),
      "GROUNDEDRESONANCE of the coil in hertz: its start grounded, its end open "
      "with a top load of `top` farads (none when None).");
}

void bind_coil_field(py::module_& module) {
  module.def(
      "coil_field",
      [](const Coil& coil, const py::object& r, const py::object& z) {
        const std::vector<CoilRing> rings = rings_of(coil);
        // Each point is a sum over every ring: Ctrl-C is heard between
        // points.
        SignalWatch watch;
        try {
          return apply_elementwise<2, 3>(
              [&rings, &watch](const std::array<double, 2>& x) {
                watch.steps_done(1);
                const RingFieldSample sample = ring_field_at(rings, x[0], x[1]);
                return std::array<double, 3>{sample.b_r, sample.b_z, sample.flux};
              },
              {r, z}, {"r", "z"}, {Domain::kNotNegative, Domain::kAny});
        } catch (const PythonSignalRaised&) {
          throw py::error_already_set();
        }
      },
      py::arg("coil"), py::arg("r"), py::arg("z"),
      "The field of the coil taken as its rings (one circular loop per turn, in "
      "closed form) at distance r >= 0 from the axis and height z (metres): "
      "(Br, Bz) in tesla and the flux function r A_phi in weber per radian, per "
      "ampere of the coil's larger end current. A negative r raises ValueError "
      "(NaN gives NaN). Arguments broadcast like numpy arithmetic.");
}

// LENGTH, and the field at a point (BZ and BR) as the language gives it.
void bind_length_and_point_field(py::module_& module) {
  module.def(
      "length",
      [](const Coil& coil) {
        return shown_value(one_coil_input(coil), "LENGTH(A) AS W", "coil", false);
      },
      py::arg("coil"), "LENGTH of the coil's wire, in metres.");
  auto at_point = [](const char* function, const Coil& coil, const py::object& r,
                     const py::object& z, bool exact) {
    const std::string show = std::string(function) + "(A, " + value_text("r", r, false) +
                             ", " + value_text("z", z, false) + ") AS B";
    return shown_value(one_coil_input(coil), show, "r and z", exact);
  };
  module.def(
      "bz",
      [at_point](const Coil& coil, const py::object& r, const py::object& z, bool exact) {
        return at_point("BZ", coil, r, z, exact);
      },
      py::arg("coil"), py::arg("r"), py::arg("z"), py::arg("exact") = false,
      "BZ of the coil: the axial flux density in tesla per ampere of its larger "
      "end current at distance r from the axis and height z (plain metres).");
  module.def(
      "br",
      [at_point](const Coil& coil, const py::object& r, const py::object& z, bool exact) {
        return at_point("BR", coil, r, z, exact);
      },
      py::arg("coil"), py::arg("r"), py::arg("z"), py::arg("exact") = false,
      "BR of the coil: the radial flux density, as bz.");
}

// SOLVE for one parameter of one coil: the parameter becomes the range X,
// and the statement SOLVE quantity(A) = value BY X.
void bind_solve(py::module_& module) {
  module.def(
      "solve",
      [](const Coil& coil, const std::string& parameter, const std::string& quantity,
         const py::object& value, const py::object& start, const py::object& end,
         const py::object& step, bool exact) {
        static const char* const quantities[] = {"SELF", "RESISTANCE", "LENGTH",
                                                 "CAPACITANCE", "RESONANCE"};
        if (std::find(std::begin(quantities), std::end(quantities), quantity) ==
            std::end(quantities))
          throw py::value_error("solve quantity must be one of SELF, RESISTANCE, LENGTH, "
                                "CAPACITANCE, RESONANCE");
        Coil varied = coil;
        if (!coil.with_parameter(parameter, "X", varied))
          throw py::value_error("solve parameter must be radius, radius1, radius2, height, "
                                "height1, height2, turns, conductor or current");
        HelperInput input;
        input.add("X = [from " + value_text("start", start, false) + " to " +
                      value_text("end", end, false) + " step " +
                      value_text("step", step, false) + "]\n",
                  "start, end and step");
        varied.write_statement(input, "A", "coil");
        input.add("SOLVE " + quantity + "(A) = " + value_text("value", value, false) +
                      " BY X\n",
                  "value");
        return shown_value(std::move(input), "X AS X", "parameter", exact);
      },
      py::arg("coil"), py::arg("parameter"), py::arg("quantity"), py::arg("value"),
      py::arg("start"), py::arg("end"), py::arg("step"), py::kw_only(),
      py::arg("exact") = false,
      "The value of the coil's parameter (a name of Coil's arguments, or "
      "\"radius\" or \"height\" for both ends; lengths in metres) at which the "
      "quantity (SELF, RESISTANCE, LENGTH, CAPACITANCE or RESONANCE of the coil) "
      "reaches value, as SOLVE finds it over the parameter's values from start to "
      "end in steps of step: NaN where there is no crossing.");
}

}  // namespace

void bind_coil_helpers(py::module_& module) {
  bind_coil_class(module);
  bind_inductances(module);
  bind_resistances(module);
  bind_self_resonance(module);
  bind_coil_field(module);
  bind_length_and_point_field(module);
  bind_solve(module);
}

}  // namespace ulvo::python
