// The classic program's diagrams: antenna 1 and antenna 2 loaded as F4 loads them, the
// parameters of F1 and F7, and the diagram of F2 (or the physical model's, or F8's), with the
// coverage curve of F9 and the file F6 saves.

#include <pybind11/stl.h>

#include <string>
#include <vector>

#include "engine/call_checks.h"
#include "engine/classic_diagram.h"
#include "model/array_result.h"
#include "model/classic_run.h"
#include "model/coverage_curve.h"
#include "model/saved_result.h"
#include "python/bindings.h"
#include "python/convert.h"

namespace lobemap::python {
namespace {

using engine::ClassicDiagram;
using engine::ClassicView;

// The names must stay the same as those given to the Python enum in BindClassic. The horizontal
// case leaves the switch for the last return, which also serves a value outside the enum.
const char* ViewName(ClassicView view) {
  switch (view) {
    case ClassicView::kPhysical:
      return "physical";
    case ClassicView::kVertical:
      return "vertical";
    case ClassicView::kHorizontal:
      break;
  }
  return "horizontal";
}

// A value the classic engine takes as a single, checked as the tools check it.
float Single(const py::handle& value, const char* name) {
  const double v = FloatArgument(value, name);
  // The check gets the full double, before the cast rounds it to single precision, together with
  // the value as Python writes it. An int too large for a double arrives here as infinity from
  // FloatArgument.
  engine::CheckSingle(name, v, Shown(value));
  return static_cast<float>(v);
}

std::vector<std::string> Report(const ClassicDiagram& d) {
  return {d.report.begin(), d.report.end()};
}

}  // namespace

// Registers the types first and the function last. The default view of compute_classic is turned
// into a Python object while the function is being defined, so ClassicView has to be registered by
// then or the import of the module fails.
void BindClassic(py::module_& m) {
  py::enum_<ClassicView>(m, "ClassicView", "Which diagram of the two antennas.")
      .value("horizontal", ClassicView::kHorizontal)
      .value("physical", ClassicView::kPhysical)
      .value("vertical", ClassicView::kVertical);

  py::class_<ArraySettings>(m, "ArraySettings")
      .def(py::init([](float spacing, float phase1, float phase2, float freq, float split) {
             // The braces fill the struct by position. All five values are floats, so a changed
             // order of members or parameters would still compile and put values in the wrong
             // fields.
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

  // No constructor is bound, so Python code gets a ClassicRun from compute_classic and cannot
  // build one itself. dynamic_attr lets it attach attributes of its own to the object. The array
  // properties build a new array at each read: changing that array leaves the diagram as it was,
  // and a loop should read the property once and keep it.
  py::class_<ClassicDiagram>(m, "ClassicRun", py::dynamic_attr(),
                             "The classic program's diagram of two antennas.")
      .def_property_readonly(
          "field", [](const ClassicDiagram& d) { return Float64(d.field); },
          "The 361 field values (10 is 0 dB), index i at reported azimuth 360 - i; the vertical "
          "diagram fills the even indices.")
      .def_property_readonly(
          "levels",
          [](const ClassicDiagram& d) { return ClassicLevels(d.field, d.run.settings.split_step); },
          "The level of every index in dB with the split (NaN where there is none).")
      .def_property_readonly(
          "azimuths", [](const ClassicDiagram&) { return ClassicAzimuths(); },
          "The azimuth the report gives for every index, in degrees: 360 - index.")
      .def_property_readonly(
          "max_field",
          [](const ClassicDiagram& d) { return static_cast<double>(d.extremes.max_field); })
      .def_property_readonly(
          "max_index", [](const ClassicDiagram& d) { return static_cast<int>(d.extremes.max_az); })
      .def_property_readonly(
          "null_field",
          [](const ClassicDiagram& d) { return static_cast<double>(d.extremes.min_field); })
      .def_property_readonly(
          "null_index", [](const ClassicDiagram& d) { return static_cast<int>(d.extremes.min_az); })
      .def_property_readonly("report", &Report, "The panel's four report lines.")
      .def_property_readonly(
          "view", [](const ClassicDiagram& d) { return ViewName(d.view); },
          "Which diagram: 'horizontal', 'physical' or 'vertical'.")
      .def(
          "saved_bytes",
          [](const ClassicDiagram& d, const py::bytes& description) {
            // Takes the bytes as they are, with no decoding, so the length checked is the number
            // of bytes and not of characters in some other encoding.
            const std::string text(description);
            engine::CheckDescription(text);
            return Bytes(SavedResultBytes(ResultToSave(d.run, d.field, text)));
          },
          py::arg("description"),
          "The antenna file that F6 saves for this diagram, description in code page 437 (no "
          "control characters, at most 255 of them).")
      .def(
          "coverage",
          [](const ClassicDiagram& d, const py::handle& height_ft, const py::handle& tilt) {
            const float height = Single(height_ft, "height_ft");
            // The held tilt is used for the curve and also returned in the result: a caller who
            // asks for 30 degrees gets the curve for 21 and reads 21 back.
            const float graph_tilt = GraphTilt(static_cast<double>(Single(tilt, "tilt")));
            const std::vector<CoveragePoint> curve =
                CoverageCurve(d.run.ant1.vert_field, d.run.ant1.vert_ref, height, graph_tilt);
            // Four parallel lists: the same index in each belongs to one point of the curve. A
            // vector<bool> packs its values into bits and has no plain bool array to copy, so
            // joined becomes a Python list first and then an array.
            std::vector<float> dist, x, y;
            std::vector<bool> joined;
            for (const CoveragePoint& p : curve) {
              dist.push_back(p.dist_ft);
              x.push_back(p.x);
              y.push_back(p.y);
              joined.push_back(p.joined);
            }
            return Result("Coverage", Float64(dist), Float64(x), Float64(y),
                          py::array(py::cast(joined)), static_cast<double>(height),
                          static_cast<double>(graph_tilt), IsLongRange(height));
          },
          py::arg("height_ft"), py::arg("tilt") = 0.0,
          "F9's coverage curve of antenna 1 at a height in feet and a tilt (held within 0 to 21 "
          "degrees): distances in feet and the graph's world coordinates.")
      .def("__repr__", [](const ClassicDiagram& d) {
        const ArraySettings& s = d.run.settings;
        std::string text = "ClassicRun(" + std::string(ViewName(d.view)) + ", spacing " +
                           Shown(py::float_(s.spacing_deg)) + "°, phase " +
                           Shown(py::float_(s.phase2_deg)) + "°, " + Shown(py::float_(s.freq_mhz)) +
                           " MHz, split " + Shown(py::float_(s.split_step)) + ":";
        // Leading spaces, which only align the line on the panel, are dropped: "  abc" adds "
        // abc;". This relies on each report line holding at least one character that is not a
        // space.
        for (const std::string& line : d.report)
          text += " " + line.substr(line.find_first_not_of(' ')) + ";";
        // Turns the last semicolon into the closing bracket; with no report lines it would replace
        // the colon after the split.
        text.back() = ')';
        return text;
      });

  m.def(
      "compute_classic",
      [](const Pattern& ant1, const Pattern& ant2, const py::handle& az1, const py::handle& tilt,
         const py::handle& az2, const py::handle& spacing, const py::handle& phase,
         const py::handle& freq, const py::handle& split, ClassicView view) {
        // Starts from the program's own settings because only four of the five are arguments:
        // phase1_deg keeps its start value, and the phase argument is antenna 2's.
        ArraySettings settings = StartSettings();
        settings.spacing_deg = Single(spacing, "spacing");
        settings.phase2_deg = Single(phase, "phase");
        const double f = FloatArgument(freq, "freq");
        // Frequency and split have range checks of their own in place of the one in Single. Here
        // too the double is checked before it is narrowed.
        engine::CheckFrequency("freq", f, Shown(freq));
        settings.freq_mhz = static_cast<float>(f);
        const double step = FloatArgument(split, "split");
        engine::CheckSplit("split", step, Shown(split));
        settings.split_step = static_cast<float>(step);
        // Braces evaluate from left to right, so when both values are bad the error names az1.
        const Orientation orientation1{Single(az1, "az1"), Single(tilt, "tilt")};
        const float azimuth2 = Single(az2, "az2");
        // Other Python threads can run during the computation. Every argument held as a Python
        // handle has been read by now, and nothing below this line may touch a Python object. The
        // lock is taken again when the lambda ends, by return or by exception, before pybind11
        // converts the result or the error.
        py::gil_scoped_release release;
        return engine::ComputeClassicDiagram(
            LoadClassic(ant1, orientation1, ant2, azimuth2, settings), view);
      },
      py::arg("ant1"), py::arg("ant2"), py::arg("az1"), py::arg("tilt"), py::arg("az2"),
      py::arg("spacing"), py::arg("phase"), py::arg("freq"), py::arg("split"),
      py::arg("view") = ClassicView::kHorizontal,
      "The diagram of two read antenna files, the values checked as lobemap-calc checks them.");
}

}  // namespace lobemap::python
