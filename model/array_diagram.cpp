#include "model/array_diagram.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <utility>

namespace lobemap {
namespace {

constexpr double kRadians = std::numbers::pi / 180.0;
constexpr double kHalfPowerDb = 3.0102999566398120;  // 10 log10 2

// The number of steps round the circle; throws for a step the diagrams do not take.
std::size_t StepsRound(double step_deg) {
  if (!(step_deg >= 0.1 - 1e-12 && step_deg <= 90)) {
    throw ArraySiteError("the step must be between 0.1 and 90 degrees");
  }
  const double count = 360 / step_deg;
  const double whole = std::round(count);
  if (std::fabs(count - whole) > 1e-9 * whole) {
    throw ArraySiteError("the step must go into 360 degrees a whole number of times");
  }
  return static_cast<std::size_t>(whole);
}

template <typename LevelAt>
Diagram Sampled(double step_deg, const LevelAt& level_at) {
  const std::size_t n = StepsRound(step_deg);
  Diagram d;
  d.step = 360.0 / static_cast<double>(n);
  d.angles.resize(n);
  d.levels.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    d.angles[i] = static_cast<double>(i) * d.step;
    d.levels[i] = level_at(d.angles[i]);
  }
  return d;
}

// The angle at which the level crosses `edge` walking from the maximum at `start` in `dir`
// (+1 or -1) steps, as its distance from the maximum; none when it never goes below it.
std::optional<double> EdgeDistance(const Diagram& d, std::size_t start, int dir, double edge) {
  const auto n = static_cast<long>(d.levels.size());
  double previous = d.levels[start];
  for (long k = 1; k <= n; ++k) {
    const long index = ((static_cast<long>(start) + dir * k) % n + n) % n;
    const double level = d.levels[static_cast<std::size_t>(index)];
    if (level < edge) {
      // The straight line between the last sample above the edge and this one.
      const double fraction = std::isfinite(level) ? (previous - edge) / (previous - level) : 0;
      return (static_cast<double>(k - 1) + fraction) * d.step;
    }
    previous = level;
  }
  return std::nullopt;
}

}  // namespace

Diagram HorizontalDiagram(const Array& array, double elevation_deg, double step_deg) {
  return Sampled(step_deg, [&](double bearing) { return array.GainDb(bearing, elevation_deg); });
}

Direction VerticalAngleDirection(double bearing_deg, double angle_deg) {
  const double a = angle_deg * kRadians;
  Direction d;
  d.bearing = std::cos(a) >= -1e-12 ? bearing_deg : std::fmod(bearing_deg + 180, 360);
  d.elevation = std::asin(std::clamp(-std::sin(a), -1.0, 1.0)) / kRadians;
  return d;
}

Diagram VerticalDiagram(const Array& array, double bearing_deg, double step_deg) {
  return Sampled(step_deg, [&](double angle) {
    const Direction d = VerticalAngleDirection(bearing_deg, angle);
    return array.GainDb(d.bearing, d.elevation);
  });
}

DiagramFigures FiguresOf(const Diagram& d) {
  DiagramFigures f;
  std::size_t max_index = 0;
  std::size_t null_index = 0;
  for (std::size_t i = 1; i < d.levels.size(); ++i) {
    if (d.levels[i] > d.levels[max_index]) max_index = i;
    if (d.levels[i] < d.levels[null_index]) null_index = i;
  }
  f.max_level = d.levels[max_index];
  f.max_angle = d.angles[max_index];
  f.null_level = d.levels[null_index];
  f.null_angle = d.angles[null_index];
  const double edge = f.max_level - kHalfPowerDb;
  const std::optional<double> after = EdgeDistance(d, max_index, +1, edge);
  const std::optional<double> before = EdgeDistance(d, max_index, -1, edge);
  if (after && before) f.beam_width = *after + *before;
  // The level opposite the maximum: the sample half way round, or the mean in dB of the two
  // beside that angle when the number of samples is odd.
  const std::size_t n = d.levels.size();
  const std::size_t half = n / 2;
  double back = d.levels[(max_index + half) % n];
  if (n % 2 == 1) back = 0.5 * (back + d.levels[(max_index + half + 1) % n]);
  f.front_to_back = f.max_level - back;
  return f;
}

ArrayAnalysis AnalyseArray(const Array& array, double elevation_deg, double step_deg,
                           std::optional<double> vertical_bearing_deg) {
  ArrayAnalysis a;
  a.horizontal = HorizontalDiagram(array, elevation_deg, step_deg);
  a.horizontal_figures = FiguresOf(a.horizontal);
  a.vertical_bearing = vertical_bearing_deg.value_or(a.horizontal_figures.max_angle);
  a.vertical = VerticalDiagram(array, a.vertical_bearing, step_deg);
  a.vertical_figures = FiguresOf(a.vertical);
  return a;
}

Grid AzimuthElevationGrid(const Array& array, double step_deg) {
  const std::size_t n = StepsRound(step_deg);
  const double step = 360.0 / static_cast<double>(n);
  Grid g;
  for (std::size_t i = 0; i < n; ++i) g.bearings.push_back(static_cast<double>(i) * step);
  const auto rows = static_cast<std::size_t>(std::floor(180 / step + 1e-9));
  for (std::size_t k = 0; k <= rows; ++k)
    g.elevations.push_back(-90 + static_cast<double>(k) * step);
  for (double e : g.elevations) {
    std::vector<double> row;
    row.reserve(n);
    for (double b : g.bearings) row.push_back(array.GainDb(b, e));
    g.levels.push_back(std::move(row));
  }
  return g;
}

}  // namespace lobemap
