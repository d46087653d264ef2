#pragma once
// A vector polar diagram for reports: the screen's frame (rings 3 dB apart with their scale,
// radial lines every 45 degrees, the direction labels as the screen shows them), the curve at
// the screen's radius scale, the maximum and the null marked, and a caption.

#include <string>
#include <vector>

#include "engine/diagram_report.h"
#include "program/program_state.h"

namespace lobemap::tools {

// The command lines are written on the engine's names.
using namespace lobemap::engine;

struct SvgDiagram {
  const AzimuthArray* field = nullptr;  // the values drawn, at the indices 0, step, ... 360
  int step = 1;
  float split_step = 1;
  Extremes extremes;
  std::vector<std::string> caption;  // UTF-8 lines
};

std::string PolarSvg(const SvgDiagram& diagram);

}  // namespace lobemap::tools
