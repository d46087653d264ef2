#pragma once
// What a broadcast filing reads off a vertical diagram: the beam's tilt between samples, the
// first null below the beam and how much it is filled, and the highest side lobe above it.

#include <optional>

#include "model/array_diagram.h"

namespace lobemap {

// Angles are depressions, degrees below the horizon (negative above), over the front half of
// the diagram (its angles 270 through 0 to 90).
struct VerticalBeamFigures {
  double beam_tilt = 0;  // the peak, interpolated by a parabola in dB through three samples
  double max_level = 0;  // the highest sample, dB
  // The first local minimum walking down from the peak; none when the level falls all the way
  // to straight down.
  std::optional<double> null_angle;
  std::optional<double> null_depth_db;      // below the maximum
  std::optional<double> null_fill_percent;  // its field as a percentage of the maximum field
  // The highest level above the beam's upper first null, and its depression; none without an
  // upper null.
  std::optional<double> upper_side_lobe_db;  // below the maximum
  std::optional<double> upper_side_lobe_angle;
};

VerticalBeamFigures VerticalFiguresOf(const Diagram& vertical);

}  // namespace lobemap
