#pragma once
// A vector polar diagram for reports: the screen's frame (rings 3 dB apart with their scale,
// radial lines every 45 degrees, the direction labels as the screen shows them), the curve at
// the screen's radius scale, the maximum and the null marked, and a caption.

#include <string>
#include <vector>

#include "console/program_state.h"
#include "tools/diagram_report.h"

namespace lobemap::tools {

struct SvgDiagram {
  const AzimuthArray* field = nullptr;  // the values drawn, at the indices 0, step, ... 360
  int step = 1;
  float split_step = 1;
  Extremes extremes;
  std::vector<std::string> caption;  // UTF-8 lines
};

std::string PolarSvg(const SvgDiagram& diagram);

}  // namespace lobemap::tools
