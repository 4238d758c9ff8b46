// Coil-level helpers for scripts that do not want to write the language:
// ulvo.Coil holds a coil's values, and each helper writes the input that
// asks for one quantity (a coil statement per coil and a SHOW column), runs
// it as ulvo.run does, and returns the one value of its one row. So every
// helper goes through the same statements, checks and calculations as a run.
#include <cmath>
#include <sstream>
#include <string>
#include <utility>

#include "app/loaded_input.h"
#include "coil/rings.h"
#include "lang/lexer.h"
#include "lang/parser.h"
#include "lang/statements.h"
#include "model/error.h"
#include "plot/ring_field.h"
#include "python/bindings.h"
#include "python/elementwise.h"

namespace ulvo::python {

namespace {

// `what` names the value in messages: "Coil radius1", "ambient".
[[noreturn]] void refuse_value(const std::string& what, const std::string& why) {
  std::string message = what + ": " + why;
  raise_error(message.c_str(), py::tuple());
}

// A text must be one whole expression of the language (with a unit suffix
// where a length goes) and nothing else, so that it cannot change any other
// part of the input it is put into. It is read alone, with S and PI only.
void check_expression_text(const std::string& what, const std::string& text,
                           bool length) {
  if (text.find_first_of("\r\n") != std::string::npos)
    refuse_value(what, "a value is one line of text");
  std::string why;
  try {
    Model model;
    define_builtins(model);
    std::istringstream input(text);
    Lexer lexer(input);
    lexer.read_line();
    if (length)
      parse_length(lexer, model);
    else
      parse_expression(lexer, model);
    lexer.skip_blanks();
    if (!lexer.end_of_input())
      why = std::string("unexpected text after the value: ") + lexer.cursor();
    else if (!model.ranges.empty())
      why = "a value here cannot be a range";
  } catch (const UlvoError& error) {
    why = error.what();
    const std::string lead = input_error_lead(1);
    if (why.rfind(lead, 0) == 0) why.erase(0, lead.size());
    if (!why.empty() && why.back() == '\n') why.pop_back();
  }
  if (!why.empty()) refuse_value(what, why);
}

// A number as the shortest text that reads back as the same double, or an
// expression text as given.
std::string value_text(const std::string& what, const py::handle& value, bool length) {
  if (py::isinstance<py::str>(value)) {
    std::string text = value.cast<std::string>();
    check_expression_text(what, text, length);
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
       py::object start)
      : values_{std::move(radius1), std::move(radius2), std::move(height1),
                std::move(height2), std::move(turns), std::move(conductor),
                std::move(current), std::move(sense), std::move(start)} {
    radius1_ = value_text("Coil radius1", values_[0], true);
    radius2_ = value_text("Coil radius2", values_[1], true);
    height1_ = value_text("Coil height1", values_[2], true);
    height2_ = value_text("Coil height2", values_[3], true);
    turns_ = value_text("Coil turns", values_[4], false);
    conductor_ = value_text("Coil conductor", values_[5], true);
    if (!values_[6].is_none()) current_ = value_text("Coil current", values_[6], false);
    // The winding, for MUTUAL under exact=True: "right" or "left", and the
    // start angle in degrees.
    if (!values_[7].is_none()) {
      if (!py::isinstance<py::str>(values_[7]) ||
          (values_[7].cast<std::string>() != "right" && values_[7].cast<std::string>() != "left"))
        throw py::value_error("Coil sense must be \"right\" or \"left\"");
      sense_ = values_[7].cast<std::string>();
    }
    if (!values_[8].is_none()) start_ = value_text("Coil start", values_[8], false);
  }

  // The coil statement of this coil under `name`. Equal end texts are
  // written once (radius, height), as a value that depends on S must be.
  std::string statement(const std::string& name) const {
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
    return text + "}\n";
  }

  const py::object& value(int index) const { return values_[index]; }

  std::string repr() const {
    static const char* const names[] = {"radius1", "radius2", "height1", "height2", "turns",
                                        "conductor", "current", "sense", "start"};
    std::string text = "ulvo.Coil(";
    for (int i = 0; i < 9; ++i) {
      if (i >= 7 && values_[i].is_none()) continue;  // the winding only when stated
      if (i > 0) text += ", ";
      text += std::string(names[i]) + "=" + py::repr(values_[i]).cast<std::string>();
    }
    return text + ")";
  }

 private:
  py::object values_[9];
  std::string radius1_, radius2_, height1_, height2_, turns_, conductor_, current_, sense_,
      start_;
};

// The one value of the one row of an input that SHOWs one expression.
double shown_value(const std::string& input, bool exact) {
  RunSettings settings;
  settings.engine.exact = exact;
  CollectedRun run = run_text(input, settings);
  return run.rows.values.at(0);
}

// The coil's rings, one per turn, as the accurate calculations and the SVG
// field map take it: read from its statement, with the interpreter lock
// released.
std::vector<CoilRing> rings_of(const Coil& coil) {
  const std::string input = coil.statement("A");
  std::vector<CoilRing> rings;
  const std::string message = run_unlocked([&] {
    std::istringstream text(input);
    LoadedInput loaded(text, EngineChoice{});
    rings = coil_rings(loaded.evaluator, loaded.model.coils.front());
  });
  if (!message.empty()) raise_error(message.c_str(), py::tuple());
  return rings;
}

}  // namespace

void bind_coil_helpers(py::module_& module) {
  py::class_<Coil>(module, "Coil",
                   "One coil in metres: each value a number, or a text in the "
                   "language's expression syntax (which may use S, the position "
                   "along the winding from 0 to 1, and a unit suffix on lengths).")
      .def(py::init<py::object, py::object, py::object, py::object, py::object,
                    py::object, py::object, py::object, py::object>(),
           py::arg("radius1"), py::arg("radius2"), py::arg("height1"), py::arg("height2"),
           py::arg("turns"), py::arg("conductor"), py::arg("current") = py::none(),
           py::arg("sense") = py::none(), py::arg("start") = py::none())
      .def_property_readonly("radius1", [](const Coil& c) { return c.value(0); })
      .def_property_readonly("radius2", [](const Coil& c) { return c.value(1); })
      .def_property_readonly("height1", [](const Coil& c) { return c.value(2); })
      .def_property_readonly("height2", [](const Coil& c) { return c.value(3); })
      .def_property_readonly("turns", [](const Coil& c) { return c.value(4); })
      .def_property_readonly("conductor", [](const Coil& c) { return c.value(5); })
      .def_property_readonly("current", [](const Coil& c) { return c.value(6); })
      .def_property_readonly("sense", [](const Coil& c) { return c.value(7); })
      .def_property_readonly("start", [](const Coil& c) { return c.value(8); })
      .def("statement", &Coil::statement, py::arg("name"),
           "The coil statement of this coil under the given name, for inputs of ulvo.run.")
      .def("__repr__", &Coil::repr);

  module.def(
      "self_inductance",
      [](const Coil& coil, bool exact) {
        return shown_value(coil.statement("A") + "SHOW SELF(A) AS L\n", exact);
      },
      py::arg("coil"), py::arg("exact") = false, "SELF of the coil, in henries.");
  module.def(
      "mutual_inductance",
      [](const Coil& a, const Coil& b, bool exact) {
        return shown_value(a.statement("A") + b.statement("B") + "SHOW MUTUAL(A, B) AS M\n",
                           exact);
      },
      py::arg("a"), py::arg("b"), py::arg("exact") = false,
      "MUTUAL of the two coils, in henries.");
  module.def(
      "coupling",
      [](const Coil& a, const Coil& b, bool exact) {
        return shown_value(a.statement("A") + b.statement("B") + "SHOW COUPLING(A, B) AS K\n",
                           exact);
      },
      py::arg("a"), py::arg("b"), py::arg("exact") = false,
      "COUPLING of the two coils: the mutual inductance over the square root "
      "of the product of their self inductances.");
  module.def(
      "resistance",
      [](const Coil& coil, const py::object& ambient) {
        std::string input = "AMBIENT " + value_text("ambient", ambient, false) + "\n" +
                            coil.statement("A") + "SHOW RESISTANCE(A) AS R\n";
        return shown_value(input, false);
      },
      py::arg("coil"), py::arg("ambient") = 25,
      "RESISTANCE of the coil in ohms (DC, copper) at the ambient temperature "
      "in degrees Celsius.");
  module.def(
      "ac_resistance",
      [](const Coil& coil, const py::object& frequency, const py::object& ambient) {
        std::string input = "AMBIENT " + value_text("ambient", ambient, false) + "\n" +
                            coil.statement("A") + "SHOW ACRESISTANCE(A, " +
                            value_text("frequency", frequency, false) + ") AS R\n";
        return shown_value(input, false);
      },
      py::arg("coil"), py::arg("f"), py::kw_only(), py::arg("ambient") = 25,
      "ACRESISTANCE of the coil in ohms at the frequency f in hertz: the DC "
      "resistance with the skin and proximity effects of the winding.");
  module.def(
      "quality",
      [](const Coil& coil, const py::object& frequency, bool exact,
         const py::object& ambient) {
        std::string input = "AMBIENT " + value_text("ambient", ambient, false) + "\n" +
                            coil.statement("A") + "SHOW QUALITY(A, " +
                            value_text("frequency", frequency, false) + ") AS Q\n";
        return shown_value(input, exact);
      },
      py::arg("coil"), py::arg("f"), py::kw_only(), py::arg("exact") = false,
      py::arg("ambient") = 25,
      "QUALITY of the coil at the frequency f in hertz: 2 pi f SELF over "
      "ACRESISTANCE.");
  module.def(
      "coil_field",
      [](const Coil& coil, const py::object& r, const py::object& z) {
        const std::vector<CoilRing> rings = rings_of(coil);
        return apply_elementwise<2, 3>(
            [&rings](const std::array<double, 2>& x) {
              const RingFieldSample sample = ring_field_at(rings, x[0], x[1]);
              return std::array<double, 3>{sample.b_r, sample.b_z, sample.flux};
            },
            {r, z}, {"r", "z"});
      },
      py::arg("coil"), py::arg("r"), py::arg("z"),
      "The field of the coil taken as its rings (one circular loop per turn, in "
      "closed form) at distance r >= 0 from the axis and height z (metres): "
      "(Br, Bz) in tesla and the flux function r A_phi in weber per radian, per "
      "ampere of the coil's larger end current. Arguments broadcast like numpy "
      "arithmetic.");
}

}  // namespace ulvo::python
