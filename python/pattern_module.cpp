// Antenna files and planning-tool patterns: as the program reads them, and at their own
// resolution for the sites of the array engine.

#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/antenna_pair.h"
#include "engine/array_pattern_file.h"
#include "engine/output_file.h"
#include "engine/pattern_convert.h"
#include "model/antenna_pattern.h"
#include "model/array_pattern.h"
#include "model/msi_format.h"
#include "model/msi_writer.h"
#include "python/bindings.h"
#include "python/convert.h"

namespace lobemap::python {
namespace {

// The angles and the attenuations of one block of a planning-tool pattern.
py::tuple BlockArrays(const std::vector<PatternSample>& block) {
  // The figures are held as singles here and Float64 widens them exactly, so Python sees 0.1 as
  // 0.10000000149011612, the single nearest to it.
  std::vector<float> angles, values;
  for (const PatternSample& s : block) {
    angles.push_back(s.angle);
    values.push_back(s.value);
  }
  return py::make_tuple(Float64(angles), Float64(values));
}

// Unlike BlockArrays this keeps doubles from end to end, so the arrays hold the cut's samples
// unchanged; the pickle support below relies on that to hand MakePattern the same figures again.
py::tuple CutArrays(const PatternCut& cut) {
  std::vector<double> angles, values;
  for (const CutSample& s : cut.samples()) {
    angles.push_back(s.angle);
    values.push_back(s.attenuation);
  }
  return py::make_tuple(Float64(angles), Float64(values));
}

// Builds a cut from two parallel arrays. Forcecast lets pybind11 convert lists and integer arrays
// to float64 before the call, so what is left to check here is their shape. Two empty arrays pass
// and give a cut without samples, which is how a pattern without vertical figures arrives.
PatternCut CutFrom(const py::array_t<double, py::array::forcecast>& angles,
                   const py::array_t<double, py::array::forcecast>& attenuations) {
  // A bare number converts to a zero-dimensional array of size 1 and passes, as a cut of one
  // sample; a 2 x 3 array is refused here although its size, 6, could match.
  if (angles.ndim() > 1 || attenuations.ndim() > 1) {
    throw py::value_error("a cut's angles and attenuations are one-dimensional");
  }
  // Without this the loop, which counts by angles, would read past the end of a shorter
  // attenuations array: 36 angles with 35 attenuations stop here.
  if (angles.size() != attenuations.size()) {
    throw py::value_error("a cut needs as many attenuations as angles");
  }
  std::vector<CutSample> samples;
  for (py::ssize_t i = 0; i < angles.size(); ++i) {
    samples.push_back({angles.data()[i], attenuations.data()[i]});
  }
  return PatternCut(std::move(samples));
}

// Shared by the Python constructor and the unpickling below, so both go through the same checks.
// Its parameter order is the order of the pickled tuple too. The cuts get samples of their own at
// each call, so PreparedArray takes a pattern rebuilt from the same figures for a different one.
AntennaPattern MakePattern(std::string name, double gain, GainUnit unit,
                           const py::array_t<double, py::array::forcecast>& h_angles,
                           const py::array_t<double, py::array::forcecast>& h_att,
                           const py::array_t<double, py::array::forcecast>& v_angles,
                           const py::array_t<double, py::array::forcecast>& v_att) {
  AntennaPattern p;
  p.name = std::move(name);
  p.gain = gain;
  p.unit = unit;
  p.horizontal = CutFrom(h_angles, h_att);
  p.vertical = CutFrom(v_angles, v_att);
  return p;
}

// The match is exact and case counts: 'Horizon' is an error. None stays an empty optional, which
// leaves the choice to the reader.
std::optional<VerticalReference> Reference(const std::optional<std::string>& given) {
  if (!given) return std::nullopt;
  if (*given == "horizon") return VerticalReference::kHorizon;
  if (*given == "zenith") return VerticalReference::kZenith;
  throw py::value_error("vertical_reference is 'horizon', 'zenith' or None, not: '" + *given + "'");
}

}  // namespace

// Registration order matters: pybind11 turns a default argument into a Python object when the
// function is defined, so GainUnit and PatternParts have to be registered before the first def
// that has one of their values as its default. Failures of the readers and the engine leave these
// functions as C++ exceptions, which the translator in module.cpp turns into Python ones.
void BindPatterns(py::module_& m) {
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
          "(angles in degrees, 0 the horizon and 90 straight down, attenuations in dB)")
      .def("__repr__", [](const MsiPattern& p) {
        return "MsiPattern(name=" + Shown(py::str(p.name)) + ", gain=" + Shown(py::float_(p.gain)) +
               " " + std::string(GainUnitName(p.gain_unit)) + ", horizontal " +
               std::to_string(p.horizontal.size()) + " rows, vertical " +
               std::to_string(p.vertical.size()) + " rows)";
      });

  py::enum_<PatternParts>(m, "PatternParts")
      .value("horizontal", PatternParts::kHorizontal)
      .value("horizontal_and_vertical", PatternParts::kHorizontalAndVertical);

  py::class_<Pattern>(m, "AntennaFile", "An antenna file as the program reads it.")
      .def_property_readonly(
          "name",
          [](const Pattern& p) -> py::object {
            // The name is optional text in code page 437, so it goes through Cp437Text; handed
            // over as a plain std::string, pybind11 would decode it as UTF-8 and fail on a stray
            // byte such as 0x81.
            if (!p.name) return py::none();
            return Cp437Text(*p.name);
          },
          "The name line (None for an empty file).")
      .def_property_readonly(
          "horizontal", [](const Pattern& p) { return Float64(p.horizontal); },
          "The field values of the horizontal figures at 0, 10, ... degrees (10 is 0 dB).")
      .def_property_readonly(
          "vertical",
          [](const Pattern& p) -> py::object {
            if (!p.vertical) return py::none();
            return Float64(*p.vertical);
          },
          "The 45 vertical figures in dB from 21 degrees above to 23 below the axis, or None.")
      .def("__repr__", [](const Pattern& p) {
        return "AntennaFile(name=" + (p.name ? Shown(Cp437Text(*p.name)) : std::string("None")) +
               ", " + std::to_string(p.horizontal.size()) + " horizontal figures, " +
               (p.vertical ? "45 vertical" : "no vertical") + ")";
      });

  m.def(
      "read_antenna_pattern",
      [](const py::bytes& data, PatternParts parts) {
        // The view points into the bytes object's own memory without a copy. The object is sure to
        // live only as long as the call, so what ReadPattern returns must not refer to it.
        return ReadPattern(std::string_view(data), parts);
      },
      py::arg("data"), py::arg("parts") = PatternParts::kHorizontalAndVertical,
      "Reads an antenna file's bytes as the program does; ProgramError carries its number.");

  m.def(
      "antenna_file_bytes",
      [](const py::object& path, const std::optional<std::string>& reference) {
        const std::string file = PathArgument(path, "path");
        std::vector<std::string> warnings;
        ConvertSettings settings;
        settings.reference = Reference(reference);
        // The warnings are gathered in a list while the file is read and issued afterwards. When
        // the read throws, Warn is not reached and the error stands alone.
        const std::string bytes = engine::AntennaFileBytes(file, settings, warnings);
        Warn(warnings);
        return Bytes(bytes);
      },
      py::arg("path"), py::arg("vertical_reference") = py::none(),
      "An antenna file's bytes as lobemap-calc reads them: a regular file of at most 64 MB; a "
      "pattern (.msi, .pln) converted as lobemap-convert converts it (its warnings as "
      "UserWarning), an antenna file whose figures are not numbers refused naming the line.");

  // The vertical arrays default to empty ones, so a pattern made from horizontal figures alone
  // gets a vertical cut without samples. The two cut properties build new arrays at each read:
  // writing into p.horizontal[0] changes that array, not the pattern.
  py::class_<AntennaPattern>(m, "ArrayPattern",
                             "An antenna's gain and its two cuts, each at its own resolution.")
      .def(py::init(&MakePattern), py::arg("name"), py::arg("gain"), py::arg("unit"),
           py::arg("horizontal_angles"), py::arg("horizontal_attenuations"),
           py::arg("vertical_angles") = py::array_t<double>(0),
           py::arg("vertical_attenuations") = py::array_t<double>(0),
           "Cuts as angles in degrees (horizontal clockwise from the main direction; vertical 0 "
           "the horizon, 90 down) and attenuations in dB below GAIN.")
      .def_readonly("name", &AntennaPattern::name)
      .def_readonly("gain", &AntennaPattern::gain, "the maximum, in unit")
      .def_readonly("unit", &AntennaPattern::unit)
      .def_property_readonly(
          "horizontal", [](const AntennaPattern& p) { return CutArrays(p.horizontal); },
          "(angles in degrees, attenuations in dB)")
      .def_property_readonly(
          "vertical", [](const AntennaPattern& p) { return CutArrays(p.vertical); },
          "(angles in degrees, attenuations in dB)")
      .def("__repr__",
           [](const AntennaPattern& p) {
             return "ArrayPattern(name=" + Shown(py::str(p.name)) +
                    ", gain=" + Shown(py::float_(p.gain)) + " " +
                    std::string(GainUnitName(p.unit)) + ", horizontal " +
                    std::to_string(p.horizontal.samples().size()) + " angles, vertical " +
                    std::to_string(p.vertical.samples().size()) + " angles)";
           })
      .def(py::pickle(
          [](const AntennaPattern& p) {
            // The state is name, gain, unit, then horizontal angles and attenuations, then the
            // vertical ones: seven items in MakePattern's order.
            const py::tuple h = CutArrays(p.horizontal), v = CutArrays(p.vertical);
            return py::make_tuple(p.name, p.gain, p.unit, h[0], h[1], v[0], v[1]);
          },
          [](const py::tuple& t) -> AntennaPattern {
            // Checked before the indexing below, which reads up to t[6]. Adding a field to the
            // state changes this count, and states pickled with seven items would then be refused.
            if (t.size() != 7) throw py::value_error("not a pickled ArrayPattern");
            using Cut = py::array_t<double, py::array::forcecast>;
            return MakePattern(t[0].cast<std::string>(), t[1].cast<double>(), t[2].cast<GainUnit>(),
                               t[3].cast<Cut>(), t[4].cast<Cut>(), t[5].cast<Cut>(),
                               t[6].cast<Cut>());
          }));

  m.def(
      "load_pattern",
      [](const py::object& path, GainUnit unit, const std::optional<std::string>& reference) {
        std::vector<std::string> warnings;
        AntennaPattern pattern = engine::LoadPatternFile(PathArgument(path, "path"), unit,
                                                         Reference(reference), warnings);
        Warn(warnings);
        return pattern;
      },
      py::arg("path"), py::arg("unit") = GainUnit::kDbd, py::arg("vertical_reference") = py::none(),
      "A .msi, .pln or .ANT file at its own resolution, as lobemap-array reads it (its warnings "
      "as UserWarning); `unit` is the unit of an antenna file that notes none; "
      "vertical_reference='horizon' or 'zenith' says how a VERTICAL block counts its angles "
      "(None: found from its shape).");

  m.def(
      "antenna_file_from_pattern",
      [](const py::bytes& data, const std::string& file) {
        // These warnings go back in the tuple for the caller to handle and are not issued through
        // Warn, unlike those of antenna_file_bytes. The empty braces stand for default conversion
        // settings, so this function offers no vertical_reference.
        std::vector<std::string> warnings;
        const std::string bytes =
            engine::AntennaFileFromPattern(std::string_view(data), file, {}, warnings);
        return py::make_tuple(Bytes(bytes), warnings);
      },
      py::arg("data"), py::arg("file"),
      "A .msi/.pln pattern's bytes as the antenna file lobemap-convert makes of it, with the "
      "conversion's warnings.");

  m.def(
      "load_antenna_pair",
      [](const py::object& path1, const py::object& path2, std::optional<GainUnit> unit,
         const std::optional<std::string>& reference) {
        // Both paths are checked before either file is read, so a second argument of the wrong
        // type is reported even when the first file is missing.
        const std::string file1 = PathArgument(path1, "ant1");
        const std::string file2 = PathArgument(path2, "ant2");
        std::vector<std::string> warnings;
        engine::LoadedPair pair =
            engine::LoadAntennaPair(file1, file2, unit, warnings, Reference(reference));
        return py::make_tuple(pair.ant1, pair.ant2, pair.units.levels,
                              engine::UnitLine(pair.units, file1, file2), warnings);
      },
      py::arg("path1"), py::arg("path2"), py::arg("unit") = py::none(),
      py::arg("vertical_reference") = py::none(),
      "Two antenna files (or .msi/.pln patterns) as lobemap-calc reads them, in one unit: "
      "(antenna 1 with its vertical figures, antenna 2, the unit or None for plain dB, the line "
      "lobemap-calc prints about it, warnings). Antenna 2 is converted to antenna 1's unit when "
      "they differ; `unit` (GainUnit) converts both.");

  // Bound without a wrapper: pybind11 converts the arguments, and an MsiError becomes a ValueError
  // in module.cpp's translator.
  m.def("parse_msi", &ParseMsi, py::arg("text"), py::arg("file") = "<text>",
        "Reads a .msi/.pln pattern from its text; ValueError names the line that is wrong.");
  m.def("format_msi", &FormatMsi, py::arg("pattern"), py::arg("unit") = GainUnit::kDbi,
        "The pattern as .msi text, as lobemap-convert writes it (GAIN in `unit`).");
}

}  // namespace lobemap::python
