#pragma once
// The polar trace geometry that the horizontal and vertical diagrams share: where on the screen
// a field value at a given angle is drawn. Plain functions: no drawing here.

#include <array>
#include <cmath>
#include <cstddef>

#include "console/screen_layout.h"
#include "model/checked_math.h"
#include "model/degree_tables.h"
#include "model/diagram_arrays.h"
#include "model/phasor_sum.h"

namespace lobemap {

// Radius in pixels at which a trace draws the value v: 86.9 pixels per decade above 1, and
// v itself (within a pixel of the centre) at 1 or below.
inline float PlotRadius(float v) {
  if (v > 1.0f) return Ln(std::fabs(v)) * kTracePixelsPerDecade / kLn10Single;
  return v;
}

struct TracePoint {
  float x;
  float y;
};

// The point of a trace at drawing angle az degrees (clockwise from the right, as the screen's
// y grows downward) and radius r pixels about the frame centre (400, 230).
TracePoint PolarTracePoint(float az, float plot_radius);

// The same point at the whole degree i, 0 to 360: the angle's cosine and sine come from the
// tables, worked out once.
inline TracePoint PolarTracePointAt(std::size_t i, float plot_radius) {
  const DegreeTables& tables = WholeDegreeTables();
  const float x = tables.draw_cosine[i] * plot_radius + kPolarCentreX;
  const float y = tables.draw_sine[i] * plot_radius + kPolarCentreY;
  return {x, y};
}

// The points of the closed trace of a field over the split step, at the whole degrees 0 to
// count - 1: each field value divided by split_step, drawn at its PlotRadius. Raises 11 for a
// zero split step and 6 where a quotient overflows; entries from count on stay (0, 0).
using TracePoints = std::array<TracePoint, kWholeDegrees>;
TracePoints PolarTracePoints(const AzimuthArray& field, float split_step,
                             std::size_t count = kWholeDegrees);

}  // namespace lobemap
