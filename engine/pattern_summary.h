#pragma once
// What a list of antenna patterns shows of each: the gain with its unit, the half-power beam
// widths of both cuts and the electrical tilt, read off the antenna alone as the array engine
// sees it.

#include <optional>

#include "model/array_pattern.h"

namespace lobemap::engine {

struct PatternSummary {
  double gain = 0;                              // in the pattern's own unit
  std::optional<double> horizontal_beam_width;  // degrees; none where it never falls 3 dB
  std::optional<double> vertical_beam_width;
  double tilt = 0;  // the vertical maximum, degrees below the horizon (negative above)
};

PatternSummary SummarisePattern(const AntennaPattern& pattern);

}  // namespace lobemap::engine
