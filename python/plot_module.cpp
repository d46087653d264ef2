// The SVG plot writer for Python: lobemap.plot_svg draws what the tools draw, and lobemap.plot
// reads the marks it would place.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/plot_svg.h"
#include "python/bindings.h"

namespace lobemap::python {
namespace {

// The plot writer's input from Python's arguments (lobemap/plot.py passes them).
engine::PlotInput PlotArguments(std::vector<double> angles, std::vector<double> levels,
                                const std::string& kind, bool whole_turn) {
  // Fills only what both callers have: samples, turn and kind. The other fields keep PlotInput's
  // defaults until plot_svg_text sets them; plot_figures leaves them so.
  engine::PlotInput p;
  p.angles = std::move(angles);
  p.levels = std::move(levels);
  p.whole_turn = whole_turn;
  // Only these two words change the kind; with any other, p.kind keeps PlotInput's default and
  // nothing is raised.
  if (kind == "vertical") p.kind = engine::PlotKind::kVerticalPolar;
  if (kind == "rectangular") p.kind = engine::PlotKind::kVerticalRectangular;
  return p;
}

}  // namespace

void BindPlots(py::module_& m) {
  // No py::arg names are given, so Python must pass all eleven arguments by position in this
  // order; adding one changes the call for every caller.
  m.def(
      "plot_svg_text",
      [](std::vector<double> angles, std::vector<double> levels, const std::string& kind,
         bool whole_turn, std::string unit, bool classic_orientation, bool relative_field,
         double range_db, double ring_step_db, std::optional<double> tilt,
         engine::PlotTitle title) {
        engine::PlotInput p = PlotArguments(std::move(angles), std::move(levels), kind, whole_turn);
        p.unit = std::move(unit);
        p.classic_orientation = classic_orientation;
        p.scale = relative_field ? engine::PlotScale::kRelativeField : engine::PlotScale::kDb;
        p.range_db = range_db;
        p.ring_step_db = ring_step_db;
        // None arrives as an empty optional and stays empty here; it is not turned into a tilt of
        // 0.
        p.tilt_deg = tilt;
        p.title = std::move(title);
        return engine::PlotSvg(p);
      },
      "The SVG plot lobemap-calc and lobemap-array draw (see lobemap.plot_svg).");
  m.def(
      "plot_figures",
      [](std::vector<double> angles, std::vector<double> levels, const std::string& kind,
         bool whole_turn) {
        const engine::PlotFigures f = engine::FiguresOfPlot(
            PlotArguments(std::move(angles), std::move(levels), kind, whole_turn));
        py::dict d;
        d["max"] = f.max;
        d["null"] = f.null;
        d["beam_first"] = f.beam_first;
        d["beam_last"] = f.beam_last;
        d["beam_width"] = f.beam_width;
        d["back_angle"] = f.back_angle;
        d["back_level"] = f.back_level;
        // The signature is asked for without the samples: it belongs to the plot writer, not to
        // this plot.
        d["signature"] = engine::PlotSignature();
        return d;
      },
      "The marks a plot draws: sample indices of the maximum and the null, the half-power beam "
      "width and its edges, the angle and level opposite the maximum.");
  // Registered after plot_svg_text, which works because a title is converted when that function is
  // called, not when it is defined. A default title there would need this class moved above it.
  // The four values fill PlotTitle by position, so the order inside the braces has to follow its
  // definition.
  py::class_<engine::PlotTitle>(m, "PlotTitle", "A plot's title block.")
      .def(py::init([](std::string heading, std::vector<std::string> columns,
                       std::vector<std::vector<std::string>> antennas,
                       std::vector<std::string> lines) {
             return engine::PlotTitle{std::move(heading), std::move(columns), std::move(antennas),
                                      std::move(lines)};
           }),
           py::arg("heading") = "", py::arg("columns") = std::vector<std::string>{},
           py::arg("antennas") = std::vector<std::vector<std::string>>{},
           py::arg("lines") = std::vector<std::string>{});
}

}  // namespace lobemap::python
