#pragma once
// The array's diagrams as SVG polar plots for reports: dB rings labelled with the unit, the
// curve, the maximum and the deepest null marked, and a caption.

#include <string>
#include <vector>

#include "model/array_diagram.h"

namespace lobemap::engine {

enum class PolarOrientation {
  kCompass,   // north (angle 0) up, angles clockwise
  kClassic,   // angle 0 to the right, drawn clockwise and labelled 360 - angle counter-clockwise,
              // as the classic program's screen shows its diagram
  kVertical,  // the vertical diagram: the horizon in front to the right, straight down below
};

struct PolarPlot {
  const Diagram* diagram = nullptr;
  std::string unit;  // "dBd" or "dBi"
  PolarOrientation orientation = PolarOrientation::kCompass;
  double range_db = 40;              // the centre lies this far below the outer ring (the maximum)
  std::vector<std::string> caption;  // UTF-8 lines
};

std::string ArrayPolarSvg(const PolarPlot& plot);

}  // namespace lobemap::engine
