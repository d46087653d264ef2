#pragma once
// The one writer of lobemap's diagrams as SVG pictures for reports (lobemap-calc, lobemap-array,
// Python): a polar plot of a horizontal or vertical diagram, or a rectangular plot of a vertical
// one, on a scale that fits its maximum, with the marks the trade reads (maximum, deepest null,
// half-power beam width, front-to-back, beam tilt), labels placed so that none overprints
// another, and a title block.
//
// Elements carry classes: curve, ring, ring-label, direction-label, north-mark, max-marker,
// null-marker, beamwidth, front-to-back, tilt-marker, title. Every text element has its own x, y,
// font-size and text-anchor; the picture keeps blanks (xml:space="preserve").

#include <optional>
#include <string>
#include <vector>

namespace lobemap::engine {

enum class PlotKind {
  kHorizontal,           // angles are bearings clockwise from north
  kVerticalPolar,        // angles as pattern files count them: 0 the horizon ahead, 90 down,
                         // 180 the horizon behind, 270 up; the horizon ahead drawn to the right
  kVerticalRectangular,  // the same angles, the front half drawn as level against elevation
};

enum class PlotScale {
  kDb,             // rings in dB of the plot's unit
  kRelativeField,  // E/Emax, 0 to 1, linear
};

// A second scale beside the rings' own: the level plus `offset_db`, in `unit` (an ERP in dBW).
struct SecondScale {
  double offset_db = 0;
  std::string unit;
};

// The title block below the plot.
struct PlotTitle {
  std::string heading;                             // the site's name or the description
  std::vector<std::string> columns;                // the antenna table's header
  std::vector<std::vector<std::string>> antennas;  // one row per antenna
  std::vector<std::string> lines;  // what is drawn: frequency, method, normalisation, ...
};

struct PlotInput {
  PlotKind kind = PlotKind::kHorizontal;
  std::vector<double> angles;  // degrees, in the order the curve runs
  std::vector<double> levels;  // dB of `unit`; -infinity where the terms cancel
  bool whole_turn = true;      // false: the samples cover a sector, drawn as an open curve
  std::string unit = "dBd";
  // Horizontal: 0 to the right and angles labelled counter-clockwise as the classic screen
  // shows them (the label of bearing b is the classic azimuth 360 - b).
  bool classic_orientation = false;
  PlotScale scale = PlotScale::kDb;
  double range_db = 40;     // the innermost ring lies this far below the outer one
  double ring_step_db = 0;  // 0: 10 dB, or 5 dB where the diagram's ripple is under 10 dB
  std::optional<SecondScale> second_scale;
  // Vertical: the beam's tilt, degrees below the horizon, marked as a radial (none: the
  // direction of the maximum in front, where it is not the horizon).
  std::optional<double> tilt_deg;
  PlotTitle title;
};

// What a command line chooses about its plots (--classic-orientation, --scale, --range,
// --ring-step, --vertical-plot).
struct PlotStyle {
  bool classic_orientation = false;
  PlotScale scale = PlotScale::kDb;
  double range_db = 40;
  double ring_step_db = 0;
  bool rectangular_vertical = false;
};
// The style given to a plot: a vertical polar plot becomes rectangular where it asks so.
void ApplyStyle(const PlotStyle& style, PlotInput& plot);

// Throws std::invalid_argument for angles and levels of different lengths, no samples, a range
// or ring step that is not above 0, or a ring step above the range.
std::string PlotSvg(const PlotInput& plot);

// The figures a plot marks, read off its samples.
struct PlotFigures {
  std::size_t max = 0;   // index of the first maximum
  std::size_t null = 0;  // index of the first lowest level
  // The half-power beam width: the angles either side of the maximum where the level falls
  // 3.01 dB below it (on the straight line between samples), when it does on both sides.
  std::optional<double> beam_first;
  std::optional<double> beam_last;
  std::optional<double> beam_width;
  // The level opposite the maximum (the maximum's angle + 180) and the ratio; whole turns only.
  std::optional<double> back_angle;
  std::optional<double> back_level;
};
PlotFigures FiguresOfPlot(const PlotInput& plot);

// The project's version as the title block signs it: "lobemap X.Y.Z".
std::string PlotSignature();

}  // namespace lobemap::engine
