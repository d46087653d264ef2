#include "model/array_diagram.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <span>
#include <utility>

#include "model/parallel_blocks.h"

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

// The index of the first level below `edge` walking from `start` in `dir` (+1 or -1) steps, and
// the number of steps; none when the levels never go below it.
struct Crossing {
  std::size_t index = 0;
  long steps = 0;
};
std::optional<Crossing> FirstBelow(const std::vector<double>& levels, std::size_t start, int dir,
                                   double edge) {
  const auto n = static_cast<long>(levels.size());
  for (long k = 1; k <= n; ++k) {
    const auto index = static_cast<std::size_t>(((static_cast<long>(start) + dir * k) % n + n) % n);
    if (levels[index] < edge) return Crossing{index, k};
  }
  return std::nullopt;
}

std::size_t StepBack(std::size_t index, int dir, std::size_t n) {
  return (index + n - static_cast<std::size_t>(dir > 0 ? 1 : n - 1)) % n;
}

// The first index of the largest level and of the smallest.
std::pair<std::size_t, std::size_t> Extremes(const std::vector<double>& levels) {
  std::size_t max_index = 0;
  std::size_t null_index = 0;
  for (std::size_t i = 1; i < levels.size(); ++i) {
    if (levels[i] > levels[max_index]) max_index = i;
    if (levels[i] < levels[null_index]) null_index = i;
  }
  return {max_index, null_index};
}

// The samples opposite the maximum: half way round, and the one after when the number is odd.
std::pair<std::size_t, std::size_t> Opposite(std::size_t max_index, std::size_t n) {
  const std::size_t half = n / 2;
  return {(max_index + half) % n, (max_index + half + (n % 2)) % n};
}

// Directions a thread takes at a time.
constexpr std::size_t kBlock = 512;

// True when a level within `bound` dB of `level` may print otherwise to two decimals.
bool NearPrintedStep(double level, double bound) {
  if (bound == 0) return false;
  if (!std::isfinite(bound) || !std::isfinite(level)) return true;
  const double hundredths = level * 100;
  return std::fabs(hundredths - (std::floor(hundredths) + 0.5)) <= bound * 100 + 1e-6;
}

// Levels from the vector unit (Array::GainsDb), made the single-direction ones (Array::GainDb)
// wherever a printed figure could hang on their last bits: a level that might round otherwise
// to two decimals, and with `figures` every candidate for the maximum and the deepest null, a
// level near the half-power edge, the samples on either side of each crossing of it, and those
// opposite the maximum. So every figure printed of them is the single-direction one.
struct Levels {
  std::vector<double>& bearings;
  std::vector<double>& elevations;
  std::vector<double>& levels;
  std::vector<double>& bounds;

  // The levels of n directions into `out`, worked out in `buffers`.
  Levels(DiagramBuffers& buffers, std::vector<double>& out, std::size_t n)
      : bearings(buffers.bearings),
        elevations(buffers.elevations),
        levels(out),
        bounds(buffers.bounds) {
    bearings.resize(n);
    elevations.resize(n);
    levels.resize(n);
    bounds.resize(n);
  }

  void Exact(const Array& array, std::size_t i) {
    if (bounds[i] == 0) return;
    levels[i] = array.GainDb(bearings[i], elevations[i]);
    bounds[i] = 0;
  }

  void Evaluate(const Array& array, bool figures, unsigned threads) {
    const std::size_t n = levels.size();
    ForBlocks(n, kBlock, threads, [&](std::size_t first, std::size_t last) {
      const auto part = [first, last](std::vector<double>& v) {
        return std::span<double>(v.data() + first, last - first);
      };
      array.GainsDb(part(bearings), part(elevations), part(levels), part(bounds));
      for (std::size_t i = first; i < last; ++i) {
        if (NearPrintedStep(levels[i], bounds[i])) Exact(array, i);
      }
    });
    if (!figures || n == 0) return;
    // Every bound is finite now. A level that cannot be above every other's lowest reach, nor
    // below every other's highest, is neither the maximum nor the null.
    double high = -HUGE_VAL;
    double low = HUGE_VAL;
    for (std::size_t i = 0; i < n; ++i) {
      high = std::max(high, levels[i] - bounds[i]);
      low = std::min(low, levels[i] + bounds[i]);
    }
    for (std::size_t i = 0; i < n; ++i) {
      if (levels[i] + bounds[i] >= high || levels[i] - bounds[i] <= low) Exact(array, i);
    }
    const std::size_t max_index = Extremes(levels).first;
    const double edge = levels[max_index] - kHalfPowerDb;
    for (std::size_t i = 0; i < n; ++i) {
      if (std::fabs(levels[i] - edge) <= bounds[i]) Exact(array, i);
    }
    for (const int dir : {+1, -1}) {
      if (const std::optional<Crossing> c = FirstBelow(levels, max_index, dir, edge)) {
        Exact(array, c->index);
        Exact(array, StepBack(c->index, dir, n));
      }
    }
    const auto [back, after] = Opposite(max_index, n);
    Exact(array, back);
    Exact(array, after);
  }
};

// A diagram of `step_deg` whose angle i has the direction direction(angle i), into `d`.
template <typename DirectionOf>
void SampledInto(const Array& array, double step_deg, unsigned threads,
                 const DirectionOf& direction, DiagramBuffers& buffers, Diagram& d) {
  const std::size_t n = StepsRound(step_deg);
  d.step = 360.0 / static_cast<double>(n);
  d.angles.resize(n);
  Levels at(buffers, d.levels, n);
  for (std::size_t i = 0; i < n; ++i) {
    d.angles[i] = static_cast<double>(i) * d.step;
    const Direction towards = direction(d.angles[i]);
    at.bearings[i] = towards.bearing;
    at.elevations[i] = towards.elevation;
  }
  at.Evaluate(array, true, threads);
}

template <typename DirectionOf>
Diagram Sampled(const Array& array, double step_deg, unsigned threads,
                const DirectionOf& direction) {
  DiagramBuffers buffers;
  Diagram d;
  SampledInto(array, step_deg, threads, direction, buffers, d);
  return d;
}

Direction Horizontal(double bearing, double elevation_deg) {
  return Direction{bearing, elevation_deg};
}

// The angle at which the level crosses `edge` walking from the maximum at `start` in `dir`
// (+1 or -1) steps, as its distance from the maximum; none when it never goes below it.
std::optional<double> EdgeDistance(const Diagram& d, std::size_t start, int dir, double edge) {
  const std::optional<Crossing> c = FirstBelow(d.levels, start, dir, edge);
  if (!c) return std::nullopt;
  const double level = d.levels[c->index];
  const double previous = d.levels[StepBack(c->index, dir, d.levels.size())];
  // The straight line between the last sample above the edge and this one.
  const double fraction = std::isfinite(level) ? (previous - edge) / (previous - level) : 0;
  return (static_cast<double>(c->steps - 1) + fraction) * d.step;
}

}  // namespace

Diagram HorizontalDiagram(const Array& array, double elevation_deg, double step_deg,
                          unsigned threads) {
  return Sampled(array, step_deg, threads,
                 [&](double bearing) { return Horizontal(bearing, elevation_deg); });
}

void HorizontalDiagramInto(const Array& array, double elevation_deg, double step_deg,
                           DiagramBuffers& buffers, Diagram& out) {
  SampledInto(
      array, step_deg, 1, [&](double bearing) { return Horizontal(bearing, elevation_deg); },
      buffers, out);
}

Direction VerticalAngleDirection(double bearing_deg, double angle_deg) {
  const double a = angle_deg * kRadians;
  Direction d;
  d.bearing = std::cos(a) >= -1e-12 ? bearing_deg : std::fmod(bearing_deg + 180, 360);
  d.elevation = std::asin(std::clamp(-std::sin(a), -1.0, 1.0)) / kRadians;
  return d;
}

Diagram VerticalDiagram(const Array& array, double bearing_deg, double step_deg, unsigned threads) {
  return Sampled(array, step_deg, threads,
                 [&](double angle) { return VerticalAngleDirection(bearing_deg, angle); });
}

DiagramFigures FiguresOf(const Diagram& d, double fb_sector_deg) {
  if (!(fb_sector_deg >= 0 && fb_sector_deg <= 360)) {
    throw ArraySiteError("the front-to-back sector must be between 0 and 360 degrees");
  }
  DiagramFigures f;
  const auto [max_index, null_index] = Extremes(d.levels);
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
  const auto [opposite, next] = Opposite(max_index, n);
  double back = d.levels[opposite];
  if (n % 2 == 1) back = 0.5 * (back + d.levels[next]);
  f.front_to_back_sector = fb_sector_deg;
  if (fb_sector_deg > 0) {
    // Every sample within half the sector of the opposite angle (and that angle itself).
    const double across = std::fmod(f.max_angle + 180, 360);
    for (std::size_t i = 0; i < n; ++i) {
      const double off = std::fabs(std::fmod(d.angles[i] - across + 540, 360) - 180);
      if (off <= fb_sector_deg / 2 + 1e-9) back = std::max(back, d.levels[i]);
    }
  }
  f.front_to_back = f.max_level - back;
  return f;
}

ArrayAnalysis AnalyseArray(const Array& array, double elevation_deg, double step_deg,
                           std::optional<double> vertical_bearing_deg, unsigned threads,
                           double fb_sector_deg) {
  ArrayAnalysis a;
  a.horizontal = HorizontalDiagram(array, elevation_deg, step_deg, threads);
  a.horizontal_figures = FiguresOf(a.horizontal, fb_sector_deg);
  a.vertical_bearing = vertical_bearing_deg.value_or(a.horizontal_figures.max_angle);
  a.vertical = VerticalDiagram(array, a.vertical_bearing, step_deg, threads);
  a.vertical_figures = FiguresOf(a.vertical, fb_sector_deg);
  return a;
}

GridAxes GridAxesOf(double step_deg) {
  const std::size_t n = StepsRound(step_deg);
  const double step = 360.0 / static_cast<double>(n);
  GridAxes g;
  for (std::size_t i = 0; i < n; ++i) g.bearings.push_back(static_cast<double>(i) * step);
  const auto rows = static_cast<std::size_t>(std::floor(180 / step + 1e-9));
  for (std::size_t k = 0; k <= rows; ++k)
    g.elevations.push_back(-90 + static_cast<double>(k) * step);
  return g;
}

void GridRow(const Array& array, const GridAxes& axes, std::size_t row,
             std::vector<double>& levels) {
  DiagramBuffers buffers;
  Levels at(buffers, levels, axes.bearings.size());
  at.bearings = axes.bearings;
  std::fill(at.elevations.begin(), at.elevations.end(), axes.elevations.at(row));
  at.Evaluate(array, false, 1);
}

Grid AzimuthElevationGrid(const Array& array, double step_deg, unsigned threads,
                          const std::function<void()>& each_row) {
  GridAxes axes = GridAxesOf(step_deg);
  Grid g;
  g.levels.resize(axes.elevations.size());
  ForBlocks(axes.elevations.size(), 1, threads, [&](std::size_t first, std::size_t last) {
    for (std::size_t r = first; r < last; ++r) {
      if (each_row) each_row();
      GridRow(array, axes, r, g.levels[r]);
    }
  });
  g.bearings = std::move(axes.bearings);
  g.elevations = std::move(axes.elevations);
  return g;
}

}  // namespace lobemap
