#include "plot/polar_trace.h"

#include <cmath>
#include <cstddef>
#include <optional>

namespace lobemap {

namespace {

// The index of a whole degree 0 to 360, or none for any other angle, -0 too (its sine is -0,
// the table's +0).
std::optional<std::size_t> WholeDegreeIndex(float az) {
  if (!(az >= 0.0f && az <= 360.0f) || std::signbit(az)) return std::nullopt;
  const auto i = static_cast<std::size_t>(az);
  if (static_cast<float>(i) != az) return std::nullopt;
  return i;
}

}  // namespace

TracePoint PolarTracePoint(float az, float plot_radius) {
  if (const std::optional<std::size_t> i = WholeDegreeIndex(az)) {
    return PolarTracePointAt(*i, plot_radius);
  }
  const float b = ToSingle(static_cast<double>(az) * kDrawRadians);
  const float x = std::cos(b) * plot_radius + kPolarCentreX;
  const float y = std::sin(b) * plot_radius + kPolarCentreY;
  return {x, y};
}

TracePoints PolarTracePoints(const AzimuthArray& field, float split_step, std::size_t count) {
  TracePoints points{};
  for (std::size_t i = 0; i < count; ++i) {
    points[i] = PolarTracePointAt(i, PlotRadius(Divide(field[i], split_step)));
  }
  return points;
}

}  // namespace lobemap
