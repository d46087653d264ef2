// The compiled part of the Python module: the model's functions with numpy arrays for their
// figures. No arithmetic here: every number comes from model/.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <string>
#include <vector>

#include "model/msi_format.h"
#include "model/program_error.h"

namespace py = pybind11;

namespace lobemap {
namespace {

py::array_t<double> ToArray(const std::vector<double>& values) {
  py::array_t<double> out(static_cast<py::ssize_t>(values.size()));
  auto view = out.mutable_unchecked<1>();
  for (std::size_t i = 0; i < values.size(); ++i) view(static_cast<py::ssize_t>(i)) = values[i];
  return out;
}

// The angles and the attenuations of one block of a planning-tool pattern.
py::tuple BlockArrays(const std::vector<PatternSample>& block) {
  std::vector<double> angles, values;
  for (const PatternSample& s : block) {
    angles.push_back(s.angle);
    values.push_back(s.value);
  }
  return py::make_tuple(ToArray(angles), ToArray(values));
}

}  // namespace
}  // namespace lobemap

PYBIND11_MODULE(_lobemap, m) {
  using namespace lobemap;
  m.doc() = "lobemap's engines: antenna patterns, the classic two-antenna array and more.";

  static py::exception<ProgramError> program_error(m, "ProgramError", PyExc_RuntimeError);
  py::register_exception_translator([](std::exception_ptr p) {
    try {
      if (p) std::rethrow_exception(p);
    } catch (const ProgramError& e) {
      // An instance that carries the number, raised as it is.
      py::object error = py::handle(program_error.ptr())(py::str(e.what()));
      error.attr("number") = static_cast<int>(e.number());
      PyErr_SetObject(program_error.ptr(), error.ptr());
    } catch (const MsiError& e) {
      PyErr_SetString(PyExc_ValueError, e.what());
    }
  });

  py::enum_<GainUnit>(m, "GainUnit").value("dBd", GainUnit::kDbd).value("dBi", GainUnit::kDbi);

  py::class_<MsiPattern>(m, "MsiPattern", "A pattern in the planning tools' text format.")
      .def_readonly("name", &MsiPattern::name)
      .def_readonly("make", &MsiPattern::make)
      .def_readonly("frequency", &MsiPattern::frequency)
      .def_readonly("gain", &MsiPattern::gain, "The maximum gain, in gain_unit.")
      .def_readonly("gain_unit", &MsiPattern::gain_unit)
      .def_property_readonly(
          "horizontal", [](const MsiPattern& p) { return BlockArrays(p.horizontal); },
          "(angles in degrees clockwise from the main direction, attenuations in dB)")
      .def_property_readonly(
          "vertical", [](const MsiPattern& p) { return BlockArrays(p.vertical); },
          "(angles in degrees, 0 the horizon and 90 straight down, attenuations in dB)");

  m.def("parse_msi", &ParseMsi, py::arg("text"), py::arg("file") = "<text>",
        "Reads a .msi/.pln pattern from its text; ValueError names the line that is wrong.");
  m.def("format_msi", &FormatMsi, py::arg("pattern"), "The pattern as .msi text.");
}
