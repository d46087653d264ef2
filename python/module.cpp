// The compiled part of the Python module: the model's functions with numpy arrays for their
// figures. No arithmetic here: every number comes from model/.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "model/antenna_pattern.h"
#include "model/array_result.h"
#include "model/classic_run.h"
#include "model/msi_format.h"
#include "model/phasor_sum.h"
#include "model/program_error.h"
#include "model/saved_result.h"

namespace py = pybind11;

namespace lobemap {
namespace {

py::array_t<float> ToArray(const std::vector<float>& values) {
  py::array_t<float> out(static_cast<py::ssize_t>(values.size()));
  std::copy(values.begin(), values.end(), out.mutable_data());
  return out;
}

// The angles and the attenuations of one block of a planning-tool pattern.
py::tuple BlockArrays(const std::vector<PatternSample>& block) {
  std::vector<float> angles, values;
  for (const PatternSample& s : block) {
    angles.push_back(s.angle);
    values.push_back(s.value);
  }
  return py::make_tuple(ToArray(angles), ToArray(values));
}

template <std::size_t N>
py::array_t<float> FloatArray(const std::array<float, N>& values) {
  py::array_t<float> out(static_cast<py::ssize_t>(N));
  std::copy(values.begin(), values.end(), out.mutable_data());
  return out;
}

// The level of every index in dB with the split, NaN where a field value has no level (0).
py::array_t<float> Levels(const AzimuthArray& field, float split_step) {
  py::array_t<float> out(static_cast<py::ssize_t>(field.size()));
  float* data = out.mutable_data();
  for (std::size_t i = 0; i < field.size(); ++i) {
    const std::optional<float> level = LevelDb(field[i], split_step);
    data[i] = level ? *level : std::numeric_limits<float>::quiet_NaN();
  }
  return out;
}

py::bytes Bytes(const std::string& s) {
  return py::bytes(s.data(), s.size());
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

  py::enum_<PatternParts>(m, "PatternParts")
      .value("horizontal", PatternParts::kHorizontal)
      .value("horizontal_and_vertical", PatternParts::kHorizontalAndVertical);

  py::class_<Pattern>(m, "AntennaPattern", "An antenna file as the program reads it.")
      .def_property_readonly(
          "name",
          [](const Pattern& p) -> py::object {
            if (!p.name) return py::none();
            return py::bytes(*p.name).attr("decode")("cp437");
          },
          "The name line (None for an empty file).")
      .def_property_readonly(
          "horizontal",
          [](const Pattern& p) {
            py::array_t<float> out(static_cast<py::ssize_t>(p.horizontal.size()));
            std::copy(p.horizontal.begin(), p.horizontal.end(), out.mutable_data());
            return out;
          },
          "The field values of the horizontal figures at 0, 10, ... degrees (10 is 0 dB).")
      .def_property_readonly(
          "vertical",
          [](const Pattern& p) -> py::object {
            if (!p.vertical) return py::none();
            return FloatArray(*p.vertical);
          },
          "The 45 vertical figures in dB from 21 degrees above to 23 below the axis, or None.");

  m.def(
      "read_antenna_pattern",
      [](py::bytes data, PatternParts parts) { return ReadPattern(std::string_view(data), parts); },
      py::arg("data"), py::arg("parts") = PatternParts::kHorizontalAndVertical,
      "Reads an antenna file's bytes as the program does; ProgramError carries its number.");

  py::class_<ArraySettings>(m, "ArraySettings")
      .def(py::init([](float spacing, float phase1, float phase2, float freq, float split) {
             return ArraySettings{spacing, phase1, phase2, freq, split};
           }),
           py::arg("spacing") = StartSettings().spacing_deg, py::arg("phase1") = 0.0f,
           py::arg("phase2") = 0.0f, py::arg("freq") = StartSettings().freq_mhz,
           py::arg("split") = 1.0f)
      .def_readwrite("spacing", &ArraySettings::spacing_deg, "degrees of the wavelength")
      .def_readwrite("phase1", &ArraySettings::phase1_deg, "antenna 1's feed phase, degrees")
      .def_readwrite("phase2", &ArraySettings::phase2_deg, "antenna 2's feed phase, degrees")
      .def_readwrite("freq", &ArraySettings::freq_mhz, "MHz")
      .def_readwrite("split", &ArraySettings::split_step, "power split step 1 to 4");

  py::class_<ClassicRun>(m, "ClassicRun", "The classic program's combined diagram.")
      .def_property_readonly(
          "field", [](const ClassicRun& r) { return FloatArray(r.result.sum.result_field); },
          "The 361 combined field values, index i at reported azimuth 360 - i.")
      .def_property_readonly(
          "levels",
          [](const ClassicRun& r) {
            return Levels(r.result.sum.result_field, r.settings.split_step);
          },
          "The level of every index in dB with the split (NaN where there is none).")
      .def_property_readonly("max_field",
                             [](const ClassicRun& r) { return r.result.sum.max_field; })
      .def_property_readonly("max_index",
                             [](const ClassicRun& r) { return int(r.result.sum.max_az); })
      .def_property_readonly("null_field",
                             [](const ClassicRun& r) { return r.result.sum.min_field; })
      .def_property_readonly("null_index",
                             [](const ClassicRun& r) { return int(r.result.sum.min_az); })
      .def_property_readonly(
          "report",
          [](const ClassicRun& r) {
            py::list lines;
            for (const std::string& line : r.result.report) {
              lines.append(py::bytes(line).attr("decode")("cp437"));
            }
            return lines;
          },
          "The panel's four report lines.")
      .def(
          "saved_bytes",
          [](const ClassicRun& r, py::bytes description) {
            return Bytes(SavedResultBytes(ResultToSave(r, std::string(description))));
          },
          py::arg("description"),
          "The antenna file that F6 saves for this diagram, description in code page 437.");

  m.def(
      "compute_classic",
      [](const Pattern& ant1, float az1, float tilt, const Pattern& ant2, float az2,
         const ArraySettings& settings) {
        return ComputeClassic(ant1, Orientation{az1, tilt}, ant2, az2, settings);
      },
      py::arg("ant1"), py::arg("az1"), py::arg("tilt"), py::arg("ant2"), py::arg("az2"),
      py::arg("settings"));

  m.def("parse_msi", &ParseMsi, py::arg("text"), py::arg("file") = "<text>",
        "Reads a .msi/.pln pattern from its text; ValueError names the line that is wrong.");
  m.def("format_msi", &FormatMsi, py::arg("pattern"), "The pattern as .msi text.");
}
