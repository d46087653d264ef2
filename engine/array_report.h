#pragma once
// The figures lobemap-array reports of a diagram, as text: levels to two decimals, angles to
// one, and the block of maximum, deepest null, beam width and front-to-back ratio.

#include <string>

#include "model/array_diagram.h"
#include "model/figure_format.h"
#include "model/vertical_figures.h"

namespace lobemap::engine {

// Four lines, each starting with two blanks; `where` names the angle ("bearing", "angle").
std::string FiguresText(const DiagramFigures& f, const std::string& unit, const char* where);

// A level as a CSV cell: two decimals, empty where it has no finite value.
std::string CsvLevelCell(double level);

// Which normalisation holds and the sphere means behind it: the array's directivity (from
// `max_level`, the diagrams' maximum in the site's unit) and, per antenna, its file's GAIN
// beside the directivity of its reconstruction. Lines start with two blanks after a title.
std::string PowerText(const Array& array, double max_level);

// The vertical diagram's filing figures: beam tilt, first null and fill, upper side lobe.
std::string VerticalFiguresText(const VerticalBeamFigures& v);

// The transmitter, the loss and the ERP (dBd) or EIRP (dBi) at the horizontal maximum; empty
// without a transmitter power.
std::string RadiatedPowerText(const ArraySite& site, const DiagramFigures& horizontal);

}  // namespace lobemap::engine
